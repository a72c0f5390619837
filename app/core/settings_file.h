// SPDX-License-Identifier: GPL-3.0-or-later
// Access to the application's profile file, in the system's own terms.
//
// Thin wrappers over the platform's profile functions (platform/profile.h),
// with the argument orders the application's code uses. Results of writes are
// not examined, as the application never did.
#pragma once

#include <string>
#include <vector>

#include "platform/profile.h"

namespace moneta {

/// Name of the settings file inside the Windows directory.
inline constexpr const char* kIniFileName = "moneta.ini";
/// Size of the buffer every string read uses; longer values are cut to 255 characters.
constexpr int kSettingBufferSize = 256;

/// The Windows directory with a trailing '/' (created on first use).
std::string WindowsDirectoryWithSlash();
/// True when path names an existing file.
bool FileExists(const std::string& path);
/// The stored value of section/key in file, or "" when absent (cut to 255 characters).
std::string GetSetting(const std::string& file, const std::string& section, const std::string& key);
/// The leading number of the value as GetPrivateProfileInt gives it (16-bit signed),
/// defaultValue when the key is absent, 0 when the value does not start with a number.
int GetSettingNumber(const std::string& section, const std::string& key, int defaultValue,
                     const std::string& file);
/// Writes section/key = value into file; failures are not reported.
void WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file);

/// The keys one save owns, each with its new value.
using SettingsChange = std::vector<ProfileEntry>;
/// Writes every key of change into file in one atomic replacement, made under
/// the settings lock on a fresh reading of the file: keys that other writers
/// changed meanwhile stay as they wrote them, and no reader sees part of the
/// change. False, and the file unchanged, when it cannot be written.
bool SaveSettings(const SettingsChange& change, const std::string& file);
/// What the settings file holds at the moment of a save (ProfileValues).
using StoredValues = ProfileValues;
/// The same for a change that depends on what the file holds: plan is given
/// the file's values as read under the lock and returns the keys to write.
bool SaveSettingsFrom(const std::string& file,
                      const std::function<SettingsChange(const StoredValues&)>& plan);

}  // namespace moneta
