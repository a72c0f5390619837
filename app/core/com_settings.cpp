// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/com_settings.h"

#include <iterator>
#include <optional>

#include "app/core/number_text.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "platform/profile.h"

namespace moneta {

namespace {

constexpr int kPasswordBufferSize = 80;
// What a read of "Password" gives when the key is absent: no valid stored form.
constexpr const char* kAbsentPassword = "ABCDEFGH";

// Keeps a number from the file usable as an index: for a list of four, 0 to 3 pass, while -1 or 4
// give the fallback.
int ListIndex(int value, int count, int fallback) {
    return value >= 0 && value < count ? value : fallback;
}

// Not zero counts as on, so both "-1", as FlagText writes it, and the "1" of "Remember Password"
// read back as true.
bool Flag(const std::string& file, const char* key, int defaultValue) {
    return GetSettingNumber(kComSection, key, defaultValue, file) != 0;
}

std::string FlagText(bool value) {
    return value ? "-1" : "0";
}

// A buffer of 80 leaves room for 79 characters and the terminator, so a longer stored text is cut
// to 79 before it is decoded.
std::string StoredPasswordText(const std::string& file) {
    std::optional<std::string> stored = FindProfileString(kComSection, "Password", file.c_str());
    return stored.value_or(kAbsentPassword).substr(0, kPasswordBufferSize - 1);
}

}  // namespace

bool PasswordRemembered(const std::string& file) {
    return Flag(file, "Remember Password", 0);
}

ComSettings LoadComSettings(const std::string& file, const std::string& key) {
    ComSettings s;
    s.userId = GetSetting(file, kComSection, "UserID");
    s.phoneNumber = GetSetting(file, kComSection, "Phone Number");
    s.init = GetSetting(file, kComSection, "Init");
    s.baudIndex = ListIndex(GetSettingNumber(kComSection, "Baud", 1, file),
                            static_cast<int>(std::size(kBaudTexts)), 1);
    // The file counts ports from 1 but the list from 0, hence the shift down and back up: 3
    // becomes index 2, passes and returns as 3; 7 becomes 6, falls back to 0 and returns as 1.
    s.portNumber = ListIndex(GetSettingNumber(kComSection, "Port", 1, file) - 1,
                             static_cast<int>(std::size(kPortTexts)), 0) +
                   1;
    s.timeoutIndex = ListIndex(GetSettingNumber(kComSection, "Timeout", 1, file),
                               static_cast<int>(std::size(kTimeoutTexts)), 1);
    s.scripting = Flag(file, "Scripting", 0);
    s.log = Flag(file, "Log", -1);
    s.pulseDialing = Flag(file, "PulseDialing", 0);
    s.modemSoundOff = Flag(file, "ModemSoundOff", 0);
    s.rememberPassword = Flag(file, "Remember Password", 0);
    if (s.rememberPassword)
        s.password = DecodeStoredPassword(StoredPasswordText(file), key).value_or("");
    return s;
}

int ConnectSettleMs(const std::string& file) {
    const int settle =
        GetSettingNumber(kComSection, kConnectSettleKey, kDefaultConnectSettleMs, file);
    return settle >= 0 ? settle : kDefaultConnectSettleMs;
}

bool SaveComSettings(const ComSettings& s, const std::string& file, const std::string& key) {
    std::optional<std::string> stored;
    if (s.rememberPassword)
        stored = s.passwordInKeyring ? std::optional<std::string>(kForgottenPassword)
                                     : EncodeStoredPassword(s.password, key);
    const bool remembered = stored.has_value();
    // Owner-only before the password goes in, so it is never readable by others.
    if (remembered) MakeOwnerOnly(file);
    WriteSetting(kComSection, "UserID", s.userId, file);
    WriteSetting(kComSection, "Scripting", FlagText(s.scripting), file);
    WriteSetting(kComSection, "Log", FlagText(s.log), file);
    WriteSetting(kComSection, "PulseDialing", FlagText(s.pulseDialing), file);
    WriteSetting(kComSection, "ModemSoundOff", FlagText(s.modemSoundOff), file);
    WriteSetting(kComSection, "Remember Password", remembered ? "1" : "0", file);
    WriteSetting(kComSection, "Password", remembered ? *stored : kForgottenPassword, file);
    if (remembered) MakeOwnerOnly(file);
    WriteSetting(kComSection, "Port", std::to_string(s.portNumber), file);
    WriteSetting(kComSection, "TimeOut", std::to_string(s.timeoutIndex), file);
    WriteSetting(kComSection, "Baud", std::to_string(s.baudIndex), file);
    WriteSetting(kComSection, "Init", s.init, file);
    WriteSetting(kComSection, "Phone Number", s.phoneNumber, file);
    return remembered || !s.rememberPassword;
}

unsigned BaudRateCode(const std::string& baudText) {
    struct Row {
        const char* text;
        unsigned code;
    };
    static constexpr Row kCodes[] = {{"2400", 0xFF14},  {"9600", 0xFF16},  {"14400", 0xFF17},
                                     {"19200", 0xFF18}, {"38400", 0xFF1B}, {"56000", 0xFF1F}};
    for (const Row& row : kCodes)
        if (baudText == row.text) return row.code;
    return 0;
}

int TimeoutSeconds(const std::string& timeoutText) {
    return LeadingInteger(timeoutText);
}

}  // namespace moneta
