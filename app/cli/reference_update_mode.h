// SPDX-License-Identifier: GPL-3.0-or-later
// moneta --update --source ecb|FILE: the update from published reference
// rates without a window, for scripts and timers. The same plan, checks and
// save as the window, with no questions: the change list goes to standard
// output, every problem to standard error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/rate_sources.h"  // kEverySourceKeyword

namespace moneta {

/// What the command line asked for.
struct ReferenceUpdateOptions {
    std::string source;  ///< a keyword of the table, "auto", a URL, or a file
    std::optional<std::vector<int>>
        asked;               ///< the slots to update; nullopt: every one the file prices
    bool dryRun = false;     ///< report, save nothing
    int timeoutSeconds = 0;  ///< 0: the default time-out of the download
    bool force = false;      ///< take a file older than the stored rates
};

/// Fetches a web address (http or https) within timeoutSeconds (0: the
/// download's default): the body, or std::nullopt with error set to one
/// sentence saying why there is none.
using RatesDownloader = std::function<std::optional<std::string>(
    const std::string& url, int timeoutSeconds, std::string& error)>;

/// Gives the update its download. The command line itself holds no network
/// code: the program passes one that loads its download library, and until
/// one is given a web source fails with a message (a file needs none).
void SetRatesDownloader(RatesDownloader downloader);

/// Runs the update; returns the exit status: 0 every asked currency updated or
/// already current, 1 nothing saved because the source failed, the file was
/// refused or is older than the stored rates (without force), or some asked
/// currency is not in the file (the others are saved), 2 never (usage is the
/// caller's). Needs no QApplication; a file source needs no network library.
int RunReferenceUpdate(const ReferenceUpdateOptions& options);

}  // namespace moneta
