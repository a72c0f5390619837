// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/machine_tables.h"

#include <cmath>
#include <utility>

#include "app/core/iso_codes.h"
#include "app/core/number_format.h"
#include "app/core/number_text.h"
#include "app/core/rate_math.h"
#include "app/core/recalculate.h"

namespace moneta_cli {
namespace {

using namespace moneta;

// Fields are added one at a time: a braced list of variants makes GCC warn
// about a string it never reads.
void AddText(std::vector<Field>& row, std::string text) {
    row.emplace_back(std::in_place_type<std::string>, std::move(text));
}

// Fields meet their column names by position alone, so the callers' column lists must keep slot,
// name and code together in this order.
void AddSlotFields(std::vector<Field>& row, const CurrencyBook& book, int i) {
    row.emplace_back(std::in_place_type<long long>, i);
    AddText(row, book[i].Name);
    AddText(row, std::string(SlotIsoCode(book, i)));
}

}  // namespace

MachineTable RatesTable(const CurrencyBook& book) {
    MachineTable table{{"slot", "name", "code", "rate", "ticker"}, {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        std::vector<Field> row;
        AddSlotFields(row, book, i);
        row.emplace_back(std::in_place_type<double>, book[i].Rate);
        AddText(row, book[i].Ticker);
        table.rows.push_back(row);
    }
    return table;
}

MachineTable ExportTable(const CurrencyBook& book, Date today) {
    MachineTable table{{"date", "slot", "name", "code", "rate"}, {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        std::vector<Field> row;
        // The date is added before the slot fields because it is the first column.
        AddText(row, IsoDateText(today));
        AddSlotFields(row, book, i);
        row.emplace_back(std::in_place_type<double>, book[i].Rate);
        table.rows.push_back(row);
    }
    return table;
}

bool ConvertTable(const CurrencyBook& book, std::string_view amountText, int base,
                  MachineTable& table, std::string& error) {
    const double baseRate = book[base].Rate;
    // Written as a negated comparison so that a NaN rate is refused along with zero and negative
    // ones, before the division below.
    if (!(baseRate > 0)) {
        error = kZeroRateMessage;
        return false;
    }
    const NumberReading amount = ReadLeadingNumber(amountText, UserSeparators().cDecimal);
    // The factor is the amount at rate 1, computed once for all rows: 100 from a base rate of 2
    // gives 50, and a slot with rate 3 then gets 150.
    const double factor = amount.value / baseRate;
    // The quotient is tested as well because a tiny base rate can push a finite amount to
    // infinity.
    if (amount.status == NumberRead::kOverflow || !std::isfinite(factor)) {
        error = RecalcErrorText(RecalcResult::kFactorOverflow);
        return false;
    }
    // From here on the caller's table is overwritten; a row that overflows later leaves it partly
    // filled, so it is meaningful only when the result is true.
    table = {{"slot", "name", "code", "amount"}, {}};
    for (int i = 0; i < kCurrencyCount; ++i) {
        const double converted = RoundRate4(factor * book[i].Rate);
        // The test follows the rounding, so it judges the very value that would be stored.
        if (!std::isfinite(converted)) {
            error = RecalcErrorText(RecalcResult::kRowOverflow);
            return false;
        }
        std::vector<Field> row;
        AddSlotFields(row, book, i);
        row.emplace_back(std::in_place_type<double>, converted);
        table.rows.push_back(row);
    }
    return true;
}

}  // namespace moneta_cli
