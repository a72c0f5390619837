// SPDX-License-Identifier: GPL-3.0-or-later
// Rounding and conversion of rates and amounts.
#pragma once

namespace moneta {

/// Rounds to four decimals, half up: y = x*10000; Int(y)+1 when y - Int(y) >= 0.5,
/// else Int(y); divided by 10000 (Int = floor). RoundRate4(1.23455) = 1.2346,
/// RoundRate4(12.34565) = 12.3456 (the product lies below the half),
/// RoundRate4(-0.00005) = 0.
double RoundRate4(double x);
/// Cuts a rate to four decimals as stored rates are: Fix(rate*10000)/10000
/// (toward zero).
double CutRate4(double rate);
/// An amount converted with factor (the amount divided by the base currency's
/// rate) into a currency of the given rate: RoundRate4(factor * rate).
double ConvertedAmount(double factor, double rate);

}  // namespace moneta
