// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/settings_file.h"

#include <cstdint>
#include <filesystem>

#include "platform/profile.h"
#include "platform/windir.h"

namespace moneta {

// Reads and writes profile values by passing std::string arguments to the platform's profile
// functions and turning the results into C++ types. Nothing is kept between calls. WriteSetting
// handles one key, while the two save functions hand over a whole set and report whether it was
// written.
std::string WindowsDirectoryWithSlash() {
    std::string dir = ::WindowsDirectory();
    // The empty test comes first because back() on an empty string is undefined.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

bool FileExists(const std::string& path) {
    // With an error_code a failed lookup gives false instead of an exception.
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::string GetSetting(const std::string& file, const std::string& section,
                       const std::string& key) {
    char buffer[kSettingBufferSize];
    DWORD length = GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer, sizeof buffer,
                                           file.c_str());
    return std::string(buffer, length);
}

int GetSettingNumber(const std::string& section, const std::string& key, int defaultValue,
                     const std::string& file) {
    UINT value = GetPrivateProfileInt(section.c_str(), key.c_str(), defaultValue, file.c_str());
    // Keeps the low 16 bits as a signed number, so 40000 comes back as -25536.
    return static_cast<int16_t>(value);
}

void WriteSetting(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& file) {
    WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str());
}

bool SaveSettingsFrom(const std::string& file,
                      const std::function<SettingsChange(const StoredValues&)>& plan) {
    return WriteProfileEntriesFrom(file.c_str(), plan) == TRUE;
}

bool SaveSettings(const SettingsChange& change, const std::string& file) {
    // An empty change counts as saved and leaves the file alone.
    return change.empty() || WriteProfileEntries(change, file.c_str()) == TRUE;
}

}  // namespace moneta
