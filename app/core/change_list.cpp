// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/change_list.h"

#include "app/core/currency_book.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/rate_math.h"
#include "app/core/settings_file.h"

namespace moneta {

double StoredListedRate(const std::string& file, int i) {
    std::optional<double> stored = StoredNumber(GetSetting(file, CurrencySection(i), "Rate"));
    // Rounded through the listed form, so a rate kept at more places than the
    // list shows does not count as changed when it looks the same.
    return StoredNumber(Format(stored.value_or(0), kChangeListRateFormat)).value_or(0);
}

bool DiffersFromStored(double rate, double stored) {
    return RoundRate4(rate) != RoundRate4(stored);
}

std::string BuildChangeList(const CurrencyBook& book) {
    std::string list;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const double stored = StoredListedRate(book.file, i);
        if (!DiffersFromStored(book[i].Rate, stored)) continue;
        list += book[i].Name + " - from " + Format(stored, kChangeListRateFormat) + " to " +
                Format(book[i].Rate, kChangeListRateFormat) + "\n";
    }
    return list;
}

}  // namespace moneta
