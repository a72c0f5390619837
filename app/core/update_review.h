// SPDX-License-Identifier: GPL-3.0-or-later
// What follows every update of the rates, whatever brought them (the modem
// in the window or on the command line, reference rates from the internet):
// implausible rates put back, the changes listed, the question whether to save
// them, and one save of the rates with their date and source.
//
// An update hands in an UpdateResult: a copy of the book with the new rates,
// what became of each slot, where the rates came from and of which day. The
// review compares that copy with what the settings file holds now, tells the
// user through a presenter (message boxes, or standard output and error) and
// saves as the policy says. The window's own book is never touched here: the
// caller takes the reviewed book when the result says it was saved or kept.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/rate_editor.h"  // kChangesTitle, SaveChangesQuestion
#include "app/core/update_save.h"

namespace moneta {

/// Shown when the update changed nothing.
inline constexpr const char* kNoChangesText = "No rate changes made.  All rates are current.";

/// What became of one slot in an update.
struct SlotResult {
    bool asked = false;    ///< the user asked for it
    bool updated = false;  ///< a usable rate came in for it
    std::string reason;    ///< why an asked slot was not updated
};

/// What an update brought, for the review.
struct UpdateResult {
    CurrencyBook book;                                 ///< a copy with the new rates
    std::array<SlotResult, kCurrencyCount> perSlot{};  ///< per slot
    std::string source;                                ///< address or file; "" for the modem
    std::string keyword;                               ///< the source's keyword; "" for the modem
    Date date{};                                       ///< the day of the rates
    /// The warning for rates the plausibility check put back, from their list.
    std::function<std::string(const std::string&)> suspectWarning;

    /// True when every asked slot was updated.
    bool AllAskedUpdated() const;
};

/// How the review tells the user and asks.
class ReviewPresenter {
  public:
    virtual ~ReviewPresenter() = default;
    /// Rates the check put back: the source's warning with their list.
    virtual void Suspects(const std::string& warning) = 0;
    /// The asked slots that were not updated, one line each: name, reason.
    virtual void NotUpdated(const CurrencyBook& book,
                            const std::array<SlotResult, kCurrencyCount>& perSlot) = 0;
    /// Nothing differs from the stored rates.
    virtual void NoChanges(const std::string& text) = 0;
    /// The change list and the save question; IDYES, IDNO or IDCANCEL.
    virtual int OfferChanges(const std::string& list) = 0;
    /// The date question (only with ReviewPolicy::askDate); true to save the date.
    virtual bool AskDate(const std::string& question) = 0;
};

/// What the review may do.
struct ReviewPolicy {
    /// Ask whether to save today's date (the window's modem update); without
    /// it the date is saved when every asked currency was updated.
    bool askDate = false;
    /// Report, save nothing.
    bool dryRun = false;
    /// An update that did not bring every rate, or whose rates were put back,
    /// and changed nothing says nothing more: the window stays for another try.
    bool quietWhenIncomplete = false;
};

/// How the review ended.
enum class ReviewOutcome {
    kNoChanges,  ///< nothing differed from the stored rates
    kSaved,      ///< the rates were written (with the date when so decided)
    kDiscarded,  ///< the user chose No: nothing written
    kKept,       ///< the user chose Cancel: the new rates stay unsaved in the caller's hands
    kNotSaved,   ///< a dry run, or the file could not be written
};

/// The review's result.
struct ReviewResult {
    ReviewOutcome outcome = ReviewOutcome::kNoChanges;
    bool complete = false;  ///< every asked slot updated and none put back
    bool dateSaved = false;
    CurrencyBook book;  ///< the reviewed book: the suspects put back, as saved
};

/// Runs the review of result against result.book.file (see the file comment).
/// The date saved is result.date with result.source; it moves only when the
/// user says Yes to the date question (askDate) or, without the question,
/// when every asked slot was updated and none was put back.
ReviewResult ReviewUpdate(UpdateResult result, ReviewPresenter& presenter,
                          const ReviewPolicy& policy);

}  // namespace moneta
