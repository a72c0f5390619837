// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/rate_math.h"

#include <cmath>

namespace moneta {

double RoundRate4(double x) {
    double y = x * 10000;
    double whole = std::floor(y);
    // floor makes negative halves go up as well: y = -2.5 has whole = -3 and a difference of 0.5,
    // giving -2.
    double rounded = (y - whole >= 0.5) ? whole + 1 : whole;
    return rounded / 10000 + 0.0;  // + 0.0 turns -0 into 0
}

double CutRate4(double rate) {
    // trunc makes -0 of -0.00001, hence the + 0.0.
    return std::trunc(rate * 10000) / 10000 + 0.0;
}

double ConvertedAmount(double factor, double rate) {
    return RoundRate4(factor * rate);
}

}  // namespace moneta
