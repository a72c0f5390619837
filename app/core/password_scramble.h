// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered password: scrambled with a key of the installation and kept in
// the settings file as a count and hexadecimal digits.
//
// Stored form: two decimal digits giving the number of hexadecimal digits that
// follow, then two upper-case hexadecimal digits per scrambled character. The
// count limits a remembered password to 49 characters. The key is four
// characters made at random on first use and kept in a file of the state
// directory that only the user may read; it is no constant of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moneta {

/// Length of the scramble key.
constexpr size_t kScrambleKeyLength = 4;
/// Longest password the stored form can hold.
constexpr size_t kLongestRememberedPassword = 49;
/// Name of the key file inside the state directory.
inline constexpr const char* kScrambleKeyFileName = "password.key";

/// Scrambles (or, with unscramble, restores) text character by character with
/// key (kScrambleKeyLength characters); each character maps to exactly one
/// character and ScramblePassword(ScramblePassword(t, k, false), k, true) == t.
std::string ScramblePassword(std::string_view text, std::string_view key, bool unscramble);

/// The stored form of password, or nullopt when it is longer than
/// kLongestRememberedPassword characters.
std::optional<std::string> EncodeStoredPassword(std::string_view password, std::string_view key);
/// The password a stored form holds, or nullopt when the text is no valid
/// stored form (count not two digits, odd or beyond the text, digits that are
/// not hexadecimal). Text after the counted digits is ignored.
std::optional<std::string> DecodeStoredPassword(std::string_view stored, std::string_view key);

/// The installation's key: read from the key file in directory, made at random
/// and written (readable only by the user) when the file is missing or does not
/// hold a key. nullopt when no key file can be read or made.
std::optional<std::string> InstallationScrambleKey(const std::string& directory);
/// Makes file readable and writable only by its owner; false on failure.
bool MakeOwnerOnly(const std::string& file);

}  // namespace moneta
