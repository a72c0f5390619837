// SPDX-License-Identifier: GPL-3.0-or-later
// The National Bank of Poland's tables A and B in the bank's JSON shape, with
// figures of our own, for the tests of the update from that bank.
#pragma once

#include <QByteArray>

namespace moneta_test {

/// Table A of 30 December 2026: the dollar at 4 złoty, the euro at 4.4, the
/// pound at 5, the yen at 0.025.
inline QByteArray NbpTableA(const QByteArray& date = "2026-12-30") {
    return R"([{"table":"A","no":"252/A/NBP/2026","effectiveDate":")" + date + R"(",
      "rates":[{"currency":"dolar amerykański","code":"USD","mid":4.0},
               {"currency":"euro","code":"EUR","mid":4.4},
               {"currency":"funt szterling","code":"GBP","mid":5.0},
               {"currency":"jen japoński","code":"JPY","mid":0.025}]}])";
}
/// Table B of the Wednesday before: the Kuwaiti dinar at 12.5, the Saudi riyal at 1.
inline QByteArray NbpTableB(const QByteArray& date = "2026-12-23") {
    return R"([{"table":"B","no":"051/B/NBP/2026","effectiveDate":")" + date + R"(",
      "rates":[{"currency":"dinar kuwejcki","code":"KWD","mid":12.5},
               {"currency":"rial saudyjski","code":"SAR","mid":1.0}]}])";
}

}  // namespace moneta_test
