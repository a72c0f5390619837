// SPDX-License-Identifier: GPL-3.0-or-later
// moneta: the currency converter. With a command-line option it works on
// standard output and needs no display; otherwise it loads its window library
// and opens the main window.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/cli/command_line.h"
#include "app/cli/reference_update_mode.h"
#include "app/core/history_rows.h"
#include "app/core/internet_update.h"
#include "app/download_entry.h"
#include "app/history_entry.h"
#include "app/program_library.h"
#include "app/update_cli/update_command.h"
#include "app/update_entry.h"
#include "app/version/version_text.h"
#include "app/window_entry.h"

namespace {

bool SeemsToHaveADisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform) return true;  // the user chose one; let it speak for itself
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

using LibraryEntry = int (*)(int, char**);

// Loads one of the program's libraries and runs its entry; 1 when it cannot be
// loaded. what names the library's purpose in the message.
int RunLibrary(const char* library, const char* entryName, const char* what, int argc,
               char** argv) {
    std::string why;
    auto entry =
        reinterpret_cast<LibraryEntry>(moneta::LoadProgramLibraryEntry(library, entryName, why));
    if (!entry) {
        std::fprintf(stderr, "moneta: cannot load %s: %s\n", what, why.c_str());
        return 1;
    }
    return entry(argc, argv);
}

// The update's download from a web address: Qt Network comes with the
// download library, loaded for the first download only.
std::optional<std::string> DownloadWithLibrary(const std::string& url, int timeoutSeconds,
                                               std::string& error) {
    std::string why;
    auto entry = reinterpret_cast<MonetaDownloadEntry>(
        moneta::LoadProgramLibraryEntry(kMonetaDownloadLibrary, kMonetaDownloadEntry, why));
    if (!entry) {
        error = "cannot load the download library: " + why;
        return std::nullopt;
    }
    std::string body;
    if (!entry(url.c_str(), timeoutSeconds * 1000, moneta::kMaxRatesFileBytes, &body, &error))
        return std::nullopt;
    return body;
}

// A save of the command line adds its rows to the rate history through the
// history library, loaded for the first save only.
void RunSave(void* context, std::vector<moneta::DayRates>* rows) {
    *rows = (*static_cast<const moneta::SettingsSave*>(context))();
}

void SaveWithHistoryLibrary(const std::string& file, const moneta::SettingsSave& save) {
    std::string why;
    auto entry = reinterpret_cast<MonetaSaveWithHistoryEntry>(
        moneta::LoadProgramLibraryEntry(kMonetaHistoryLibrary, kMonetaSaveWithHistoryEntry, why));
    if (!entry) {
        save();
        std::fprintf(
            stderr,
            "moneta: the rates were saved, but the rate history lacks them: cannot load %s\n",
            why.c_str());
        return;
    }
    entry(file.c_str(), RunSave, const_cast<moneta::SettingsSave*>(&save));
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever else is asked, --version is answered alone, as GNU programs do.
    if (moneta::AsksForVersion(argc, argv)) return moneta::PrintVersion("moneta");
    // Scripts and machines without a display must not need one, nor its
    // libraries: the online update brings the widgets its client control needs
    // in a library of its own and draws offscreen.
    if (moneta::IsOnlineUpdateCommand(argc, argv))
        return RunLibrary(kMonetaUpdateLibrary, kMonetaUpdateEntry, "the online update", argc,
                          argv);
    if (IsHistoryCommand(argc, argv))
        return RunLibrary(kMonetaHistoryLibrary, kMonetaHistoryEntry, "the rate history", argc,
                          argv);
    moneta::SetRatesDownloader(DownloadWithLibrary);
    moneta::SetHistorySaver(SaveWithHistoryLibrary);
    if (auto rc = RunCommandLine(argc, argv)) return *rc;
    if (!SeemsToHaveADisplay()) {
        std::fputs(kNoDisplayMessage, stderr);
        return 2;
    }
    return RunLibrary(kMonetaWindowLibrary, kMonetaWindowEntry, "the window", argc, argv);
}
