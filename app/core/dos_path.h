// SPDX-License-Identifier: GPL-3.0-or-later
// Paths of the old system ("c:\cserve\cis.ini") on this machine.
//
// A drive letter maps to a directory through [Drives] of win.ini (C=/some/dir);
// a drive without an entry does not exist. The old file system ignored case, so
// each part of the path is matched without regard to case when no file of
// exactly that name exists.
#pragma once

#include <optional>
#include <string>

namespace moneta {

/// The path on this machine that path names. A DOS path ("x:\..." or "x:...")
/// goes through [Drives]; an absolute path of this machine ("/...", as the file
/// dialog gives) is taken as it stands. Backslashes and slashes both separate
/// parts; "." is skipped and ".." goes up, never above the drive's directory.
/// nullopt for a drive without an entry, an empty entry, or a relative path.
std::optional<std::string> ResolveDosPath(const std::string& path);
/// True when path resolves and names an existing regular file.
bool DosFileExists(const std::string& path);

}  // namespace moneta
