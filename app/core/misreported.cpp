// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/misreported.h"

#include <cmath>

#include "app/core/change_list.h"
#include "app/core/currency_book.h"
#include "app/core/number_format.h"

namespace moneta {

bool SuspectRate(double newRate, double stored) {
    // Tested first because comparisons with NaN are false, so it would pass the checks below as
    // plausible.
    if (!std::isfinite(newRate) || newRate < 0) return true;
    if (newRate == 0) return stored != 0;
    // Only rises are limited: with 1.5 stored, 135 still passes and 136 is suspect, while 0.01
    // passes. A stored 0 makes every positive rate suspect.
    return newRate > 90 * stored;
}

std::string CheckMisreported(CurrencyBook& book) {
    std::string list;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const double stored = StoredListedRate(book.file, i);
        CurrencySlot& slot = book[i];
        if (!SuspectRate(slot.Rate, stored)) continue;
        // The line must be written before the slot is set back, since it quotes the suspect rate.
        // Only the book changes here, not its file.
        list += slot.Name + " - from " + Format(stored, kChangeListRateFormat) + " to " +
                Format(slot.Rate, kChangeListRateFormat) + "\n";
        slot.Rate = stored;
    }
    return list;
}

std::string MisreportedMessage(const std::string& list) {
    return "WARNING: CompuServe may have mis-reported the following rates:\r\r" + list +
           "\r\rCompuServe is aware of this problem, and is working to correct it as quickly as "
           "possible.\r\rYou can still get the latest rates for these currencies by trying to "
           "download them again in a few minutes, otherwise you will have to update them "
           "manually.\r\rMoneta is restoring the above rates to their prevously saved values.";
}

}  // namespace moneta
