#include "app/core/update_review.h"

#include "app/core/change_list.h"
#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/history_rows.h"
#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "app/core/update_save.h"
#include "platform/messagebox.h"

namespace moneta {

ReviewOutcome ReviewUpdatedRates(
    const std::function<std::string(const std::string&)>& misreportedMessage,
    const std::function<void()>& afterSave, const std::string& historySource) {
    const std::string suspects = CheckMisreported();
    if (!suspects.empty()) ShowMessage(misreportedMessage(suspects), kMisreportedTitle, MB_OK | MB_ICONEXCLAMATION);
    const std::string changes = BuildChangeList();
    if (changes.empty()) {
        ShowMessage(kNoChangesText, kAppTitle, MB_OK | MB_ICONINFORMATION);
        return ReviewOutcome::kNoChanges;
    }
    switch (ShowMessage(SaveChangesQuestion(changes), kChangesTitle, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
        case IDYES:
            SaveWithHistoryRows([&] {
                SaveUpdatedRates(IniFile);
                if (afterSave) afterSave();
                return SavedTableRows(historySource);
            });
            return ReviewOutcome::kSaved;
        case IDNO:
            LoadCurrencies(IniFile);
            return ReviewOutcome::kDiscarded;
        default:
            return ReviewOutcome::kKept;
    }
}

}  // namespace moneta
