// SPDX-License-Identifier: GPL-3.0-or-later
// Writes keys <prefix>0 .. <prefix><count-1> into section [Race] of a profile
// file, one write each; the tests run several at once on the same file.
// Usage: platform_profile_writer FILE PREFIX COUNT. Exit status 1 if a write failed.
#include <cstdlib>
#include <string>

#include "platform/profile.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    int count = std::atoi(argv[3]);
    for (int i = 0; i < count; ++i) {
        std::string key = std::string(argv[2]) + std::to_string(i);
        if (!WritePrivateProfileString("Race", key.c_str(), "1", argv[1])) return 1;
    }
    return 0;
}
