// What follows every update of the rates, whatever brought them: implausible
// rates put back, the changes listed, and the question whether to save them.
#pragma once

#include <functional>
#include <string>

#include "app/core/rate_editor.h"  // kChangesTitle, SaveChangesQuestion

namespace moneta {

/// How the review ended.
enum class ReviewOutcome {
    kNoChanges,  ///< nothing differed from the stored rates (the user was told)
    kSaved,      ///< the user chose Yes: rates written
    kDiscarded,  ///< the user chose No: the table reloaded from the file
    kKept,       ///< the user chose Cancel: the new rates stay in memory, unsaved
};

/// Shown when the update changed nothing.
inline constexpr const char* kNoChangesText = "No rate changes made.  All rates are current.";

/// Runs the review on Currencies against the settings file IniFile: suspect
/// rates are set back and shown with misreportedMessage(list); an empty change
/// list is reported with kNoChangesText; otherwise the change list is offered
/// for saving (Yes / No / Cancel). On Yes every rate is written and afterSave
/// runs (the caller saves its date there), and the rates saved go into the
/// rate history under historySource, in the same step.
ReviewOutcome ReviewUpdatedRates(
    const std::function<std::string(const std::string&)>& misreportedMessage,
    const std::function<void()>& afterSave, const std::string& historySource);

}  // namespace moneta
