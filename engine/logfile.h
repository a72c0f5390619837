// The log file of the line traffic, named by the LogFile property.
//
// The name comes from the client, so it decides where the engine creates (and
// empties) a file. It is confined to the state directory, where the system keeps
// what it would have written into its program directory: a bare file name is
// taken there, and so is an absolute path that names a file directly inside it.
// Anything else (another directory, a relative path, "." or "..", a backslash
// path of the old platform) is refused: no file is created and no log is kept.
// A link planted at the name is not followed.
#pragma once

#include <cstdint>
#include <string>

#include "include/tazu.h"
#include "platform/types.h"

/// The path the log file named `name` is created at, or "" when the name is refused.
std::string LogFilePath(const char* name);

/// Closes a log file still open from an earlier write, then creates (empties) the
/// file named by lpszFile, private to the user, and keeps its descriptor in
/// hLogFile; 0 when the name is refused or the file cannot be created. Always 0.
int32_t LogFile(tagTAZU* lpTazu, const char* lpszFile);
