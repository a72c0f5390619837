// SPDX-License-Identifier: GPL-3.0-or-later
// The log file of the line traffic, named by the LogFile property.
//
// The name comes from the client, so it decides where the engine creates (and
// empties) a file. It is confined to the state directory, where the system keeps
// what it would have written into its program directory: a bare file name is
// taken there, and so is an absolute path that names a file directly inside it.
// Anything else (another directory, a relative path, "." or "..", a backslash
// path of the old platform) is refused: no file is created and no log is kept.
// A link planted at the name is not followed. A log that is not kept, refused
// or failing to open, is never dropped without a word: the reason goes to
// standard error, which the host shares with the program that started it.
//
// The functions exported under their upper-case names carry their contracts in
// include/tazu.h, once; they are declared here without a second copy.
#pragma once

#include <cstdint>
#include <string>

#include "include/tazu.h"
#include "platform/types.h"

/// Where the log file named `name` is created: its path, or an empty path and
/// the reason it is refused (both empty when no name is given).
struct LogFileTarget {
    std::string path;
    std::string refusal;
};
LogFileTarget ResolveLogFile(const char* name);

int32_t LogFile(tagTAZU* lpTazu, const char* lpszFile);
