// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the session code makes of the environment it runs in, for the
// tests of the session directory's trust: "dir" prints the session directory,
// "claim TABLE" the name a claim in that table gets (0: none).
#include <cstdio>
#include <cstring>

#include "platform/session.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "dir") == 0) {
        std::printf("%s\n", SessionDirectory().c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "claim") == 0) {
        std::printf("%u\n", unsigned(ClaimSessionName(argv[2])));
        return 0;
    }
    std::fprintf(stderr, "usage: session_probe dir | claim TABLE\n");
    return 2;
}
