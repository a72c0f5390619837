// SPDX-License-Identifier: GPL-3.0-or-later
// Profile files (INI files) with the old platform's semantics.
//
// Sections and keys match without regard to case. A missing file, section or key
// gives the default. Reads cut the value to the buffer (always NUL-terminated).
// A write keeps every other line of the file as it was and replaces the file
// atomically, so a crash never leaves a half-written file; a temporary that a
// crash during a save left beside the file is removed by the next write. A relative file name
// is taken in the Windows directory (windir.h). Malformed files (no section
// header, lines without '=', very long lines, binary bytes) are read as far as
// they make sense.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// Copies the value of section/key (or the default, or "" for a null default) into
/// buffer, cut to size-1 characters. A null key copies all keys of the section,
/// each NUL-terminated, with a final extra NUL (a null section: all section names);
/// a list cut to the buffer ends in two NULs and answers size-2. Returns the number
/// of characters copied, without the terminating NUL.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* fileName);
/// The leading number of the value (optional sign, decimal digits), default when
/// the key is absent or its value empty, 0 when the value does not start with a number.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName);
/// Writes section/key=value. A null value deletes the key; a null key deletes
/// the section. Returns FALSE when the file could not be written or the text would
/// not read back as written (a line break in any part, '=' in the key, ']' in the
/// section); the file is then unchanged.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
/// One entry of a batch of writes.
struct ProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};
/// Writes every entry in one replacement of the file, so that no crash leaves
/// some of them written and others not. With keepPresent, an entry whose key the
/// file already holds keeps the file's value (the batch fills in what is missing).
/// FALSE, and the file unchanged, when it cannot be written or an entry would
/// not read back as written (as WritePrivateProfileString; an empty key too).
BOOL WriteProfileEntries(const std::vector<ProfileEntry>& entries, const char* fileName,
                         bool keepPresent = false);
/// What a file holds now: the value of section/key, nullopt when absent.
using ProfileValues =
    std::function<std::optional<std::string>(std::string_view section, std::string_view key)>;
/// Like WriteProfileEntries, for writes that depend on what the file holds:
/// under the writers' lock the file is read afresh, plan is given its values
/// and returns the entries, and they are written in the same replacement. So a
/// value another writer saved a moment ago is what plan sees, never an older copy.
BOOL WriteProfileEntriesFrom(
    const char* fileName,
    const std::function<std::vector<ProfileEntry>(const ProfileValues&)>& plan);
/// Removes the temporaries a writer killed during a save left beside the file
/// (each write does so too; a program that may only read calls it at start).
void RemoveStaleProfileTemporaries(const char* fileName);
/// The same, on the desktop-wide settings file win.ini. Its [Intl] sDecimal and
/// sThousand answer the user's locale when the file leaves them absent or empty.
DWORD GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                       DWORD size);
UINT GetProfileInt(const char* section, const char* key, int defaultValue);
BOOL WriteProfileString(const char* section, const char* key, const char* value);

/// Convenience for our own code: the value as a std::string, not cut.
std::string ReadProfileString(const char* section, const char* key, const char* defaultValue,
                              const char* fileName);
/// The value of section/key, or std::nullopt when the key is absent (unlike an empty value).
std::optional<std::string> FindProfileString(const char* section, const char* key,
                                             const char* fileName);

#pragma GCC visibility pop
