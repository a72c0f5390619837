// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's history library (libmoneta_history.so, beside the
// program): the command-line modes that read or write the rate history
// (--import-history, --convert with --date, --history) and the rows an update
// of the command line adds to it. The program loads the library for those
// alone, so its other modes, the conversion of today among them, open no
// database and load no SQLite.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/history_rows.h"

/// The library's entry for the modes: runs the one argv asks for and answers
/// its exit code (0 done, 1 refused or failed, 2 usage error).
extern "C" int MonetaHistoryMain(int argc, char** argv);
/// The entry's name, as the program looks it up.
inline constexpr const char* kMonetaHistoryEntry = "MonetaHistoryMain";

/// The library's entry for a save of the command line: opens the history,
/// adds the settings file (file) as it is, then runs save (which writes the settings
/// file and fills rows with what it adds) and adds rows, in one transaction
/// (see SaveWithHistory); messages go to standard error.
extern "C" void MonetaSaveWithHistory(const char* file,
                                      void (*save)(void* context,
                                                   std::vector<moneta::DayRates>* rows),
                                      void* context);
/// The entry's name, as the program looks it up.
inline constexpr const char* kMonetaSaveWithHistoryEntry = "MonetaSaveWithHistory";
/// The entry's type.
using MonetaSaveWithHistoryEntry = void (*)(const char*,
                                            void (*)(void*, std::vector<moneta::DayRates>*), void*);

/// The library's file name.
inline constexpr const char* kMonetaHistoryLibrary = "libmoneta_history.so";

/// True when argv asks for a mode of the history library.
inline bool IsHistoryCommand(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        for (std::string_view option : {"--import-history", "--history", "--date"}) {
            if (arg == option ||
                (arg.size() > option.size() && arg.substr(0, option.size()) == option &&
                 arg[option.size()] == '='))
                return true;
        }
    }
    return false;
}
