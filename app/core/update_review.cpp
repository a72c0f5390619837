// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/update_review.h"

#include "app/core/change_list.h"
#include "app/core/misreported.h"
#include "platform/messagebox.h"

namespace moneta {

namespace {

std::array<bool, kCurrencyCount> UpdatedSlots(const UpdateResult& result) {
    std::array<bool, kCurrencyCount> updated{};
    for (size_t i = 0; i < updated.size(); ++i) updated[i] = result.perSlot[i].updated;
    return updated;
}

// Whether the date moves with the rates: the user's answer, or without the
// question only an update that brought every asked rate.
bool SaveDate(const UpdateResult& result, bool complete, ReviewPresenter& presenter,
              const ReviewPolicy& policy) {
    if (policy.askDate) return presenter.AskDate(DateQuestion(result.date));
    return complete;
}

ReviewResult Save(UpdateResult& result, bool complete, ReviewPresenter& presenter,
                  const ReviewPolicy& policy) {
    ReviewResult review{ReviewOutcome::kNotSaved, complete, false, result.book};
    if (policy.dryRun) return review;
    RatesSave save = PlanRatesSave(result.book, UpdatedSlots(result));
    save.keyword = result.keyword;
    // Asked before anything is written, so the rates and the date are one save.
    review.dateSaved = SaveDate(result, complete, presenter, policy);
    if (review.dateSaved) AddUpdateDate(save, result.date, result.source, result.book.file);
    if (!ApplyRatesSave(save, result.book.file)) {
        review.dateSaved = false;
        return review;
    }
    review.outcome = ReviewOutcome::kSaved;
    return review;
}

}  // namespace

bool UpdateResult::AllAskedUpdated() const {
    for (const SlotResult& slot : perSlot)
        if (slot.asked && !slot.updated) return false;
    return true;
}

ReviewResult ReviewUpdate(UpdateResult result, ReviewPresenter& presenter,
                          const ReviewPolicy& policy) {
    presenter.NotUpdated(result.book, result.perSlot);
    const std::string suspects = CheckMisreported(result.book);
    if (!suspects.empty()) {
        presenter.Suspects(result.suspectWarning ? result.suspectWarning(suspects)
                                                 : MisreportedMessage(suspects));
    }
    const bool fetched = result.AllAskedUpdated();
    const bool complete = fetched && suspects.empty();
    const std::string changes = BuildChangeList(result.book);
    if (changes.empty()) {
        // Never "all rates are current" for a rate that did not come in.
        const bool quiet = !fetched || (!complete && policy.quietWhenIncomplete);
        if (!quiet) presenter.NoChanges(kNoChangesText);
        return {ReviewOutcome::kNoChanges, complete, false, result.book};
    }
    switch (presenter.OfferChanges(changes)) {
        case IDYES:
            return Save(result, complete, presenter, policy);
        case IDNO:
            return {ReviewOutcome::kDiscarded, complete, false, result.book};
        default:
            return {ReviewOutcome::kKept, complete, false, result.book};
    }
}

}  // namespace moneta
