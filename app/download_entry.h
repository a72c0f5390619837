// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's download library (libmoneta_download.so, beside the
// program). `moneta --update --source` with a web address (or "ecb", the
// configured address) fetches the rates file over Qt Network; the program
// loads that library for such a download only, so its other modes, and the
// update from a local file, start without any network library.
#pragma once

#include <cstdint>
#include <string>

/// The library's entry: downloads url (UTF-8, http or https), waiting at most
/// timeoutMs (0 or less: the download's default) for at most maxBytes. True
/// with body set to the answer; false with error set to one sentence saying
/// why there is none. Makes a QCoreApplication for the wait when the program
/// has none.
extern "C" bool MonetaDownloadRates(const char* url, int timeoutMs, std::int64_t maxBytes,
                                    std::string* body, std::string* error);
/// The entry's type, as the program calls it.
using MonetaDownloadEntry = bool (*)(const char*, int, std::int64_t, std::string*, std::string*);
/// The entry's name, as the program looks it up.
inline constexpr const char* kMonetaDownloadEntry = "MonetaDownloadRates";
/// The library's file name.
inline constexpr const char* kMonetaDownloadLibrary = "libmoneta_download.so";
