#include "app/core/change_list.h"

#include "app/core/currency_table.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/settings_file.h"

namespace moneta {

double StoredListedRate(int i) {
    std::optional<double> stored = StoredNumber(GetSetting(IniFile, CurrencySection(i), "Rate"));
    // Rounded through the listed form, so a rate kept at more places than the
    // list shows does not count as changed when it looks the same.
    return StoredNumber(Format(stored.value_or(0), kChangeListRateFormat)).value_or(0);
}

std::string BuildChangeList() {
    std::string list;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const double stored = StoredListedRate(i);
        if (Currencies[i].Rate == stored) continue;
        list += Currencies[i].Name + " - from " + Format(stored, kChangeListRateFormat) + " to " +
                Format(Currencies[i].Rate, kChangeListRateFormat) + "\n";
    }
    return list;
}

}  // namespace moneta
