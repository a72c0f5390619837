// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the [Intl] separators answer in this process's locale, one line:
// "profile <decimal><thousand> calls <decimal><thousand>". The tests run it with
// a locale of their choice in the environment, since a process reads its locale once.
#include <cstdio>

#include "platform/profile.h"
#include "platform/windir.h"

int main() {
    char decimal[2] = {};
    char thousand[2] = {};
    GetProfileString("Intl", "sDecimal", "?", decimal, sizeof decimal);
    GetProfileString("intl", "STHOUSAND", "?", thousand, sizeof thousand);
    std::printf("profile %c%c calls %c%c\n", decimal[0], thousand[0], DecimalSeparator(),
                ThousandSeparator());
    return 0;
}
