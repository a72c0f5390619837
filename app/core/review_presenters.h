// SPDX-License-Identifier: GPL-3.0-or-later
// The two ways the review of an update speaks: message boxes for the windows,
// standard output and error for the command line.
#pragma once

#include <iosfwd>
#include <string>

#include "app/core/update_review.h"

namespace moneta {

/// Message boxes through the message service, with the titles and icons the
/// windows have always used. The asked slots that were not updated were shown
/// by the update itself as it ended, so NotUpdated says nothing.
class MessageBoxPresenter : public ReviewPresenter {
  public:
    void Suspects(const std::string& warning) override;
    void NotUpdated(const CurrencyBook&, const std::array<SlotResult, kCurrencyCount>&) override {}
    void NoChanges(const std::string& text) override;
    int OfferChanges(const std::string& list) override;
    bool AskDate(const std::string& question) override;
};

/// Standard streams: the change list (or that nothing changed) on out, every
/// problem on err as lines; nothing is asked (the changes are taken, the date
/// is not asked about).
class StreamPresenter : public ReviewPresenter {
  public:
    StreamPresenter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void Suspects(const std::string& warning) override;
    /// "<name>: not updated, <reason>" per asked slot that was not updated.
    void NotUpdated(const CurrencyBook& book,
                    const std::array<SlotResult, kCurrencyCount>& perSlot) override;
    void NoChanges(const std::string& text) override;
    int OfferChanges(const std::string& list) override;
    bool AskDate(const std::string&) override { return false; }

  protected:
    std::ostream& out_;
    std::ostream& err_;
};

/// A message's text with its CR line ends made LF, for a terminal.
std::string TerminalLines(std::string text);
/// Every CR of text made LF, also one before an LF: what the command line's
/// modes print for the messages of the settings and history code (a CR LF so
/// gives two line ends, which their output tests hold).
std::string EveryCrAsLf(std::string text);

}  // namespace moneta
