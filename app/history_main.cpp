// SPDX-License-Identifier: GPL-3.0-or-later
// The rate history's command-line modes and the rows the command line's
// updates add, in a library of their own: the program loads it (and SQLite
// with it) only when a mode needs the history.
#include <cstdio>

#include "app/core/message_service.h"
#include "app/history/history_book.h"
#include "app/history_cli/history_command.h"
#include "app/history_entry.h"

extern "C" __attribute__((visibility("default"))) int MonetaHistoryMain(int argc, char** argv) {
    return moneta::RunHistoryCommand(argc, argv);
}

extern "C" __attribute__((visibility("default"))) void MonetaSaveWithHistory(
    const char* file, void (*save)(void* context, std::vector<moneta::DayRates>* rows),
    void* context) {
    moneta::SetMessageService([](const std::string& text, const std::string&, unsigned) {
        std::fprintf(stderr, "moneta: %s\n", text.c_str());
        return 1;  // IDOK
    });
    moneta::SaveWithHistory(file, [&] {
        std::vector<moneta::DayRates> rows;
        save(context, &rows);
        return rows;
    });
    moneta::SetMessageService({});
}
