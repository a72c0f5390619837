// SPDX-License-Identifier: GPL-3.0-or-later
// The connection settings of the online update, kept in section "Com" of the
// settings file.
#pragma once

#include <string>

namespace moneta {

/// Section of the settings file the connection settings live in.
inline constexpr const char* kComSection = "Com";
/// What "Password" holds when the password is not remembered.
inline constexpr const char* kForgottenPassword = " ";
/// Key of the milliseconds the scripted login waits after CONNECT before it
/// wakes the host (a real host is not listening yet the moment the carrier comes).
inline constexpr const char* kConnectSettleKey = "ConnectSettle";
/// The wait after CONNECT when the settings file names none.
inline constexpr int kDefaultConnectSettleMs = 3000;

/// Everything the connection window keeps between runs.
struct ComSettings {
    std::string userId;
    std::string phoneNumber;
    std::string init;            ///< "Init": kept, never sent (the reset is always "ATZ")
    int baudIndex = 1;           ///< index in the baud list ("9600")
    int portNumber = 1;          ///< 1 for "Com 1"
    int timeoutIndex = 1;        ///< index in the time-out list ("60 seconds")
    bool scripting = false;      ///< "Use Scripting to Login"
    bool log = true;             ///< "Save a log file of session events (connect.log)?"
    bool pulseDialing = false;   ///< "Use Pulse Dialing"
    bool modemSoundOff = false;  ///< "Silence Modem"
    bool rememberPassword = false;
    bool passwordInKeyring = false;  ///< remembered in the desktop keyring, not in the file
    std::string password;            ///< in the clear, in memory only
};

/// The entries of the lists, in list order. The baud list also offers the two
/// rates auto-configure may find and the update has codes for.
inline constexpr const char* kBaudTexts[] = {"2400", "9600", "14400", "19200", "38400", "56000"};
inline constexpr const char* kPortTexts[] = {"Com 1", "Com 2", "Com 3", "Com 4"};
inline constexpr const char* kTimeoutTexts[] = {"45 seconds", "60 seconds", "75 seconds",
                                                "90 seconds"};

/// True when section "Com" of file says the password is remembered (the key is needed).
bool PasswordRemembered(const std::string& file);
/// Reads section "Com" of file; key is the installation's scramble key, used
/// when "Remember Password" is not 0 (a stored form that does not decode gives
/// an empty password). Indexes outside their lists fall back to the defaults.
ComSettings LoadComSettings(const std::string& file, const std::string& key);
/// Writes every key of section "Com" in the order "UserID", "Scripting", "Log",
/// "PulseDialing", "ModemSoundOff", "Remember Password", "Password", "Port",
/// "TimeOut", "Baud", "Init", "Phone Number". The password is stored scrambled
/// when remembered (and the file then made readable only by its owner), else as
/// a single blank. Returns false when a remembered password was too long to
/// keep (a blank is stored for it and "Remember Password" written as "0"). A
/// password kept in the keyring (passwordInKeyring) is remembered with a blank.
bool SaveComSettings(const ComSettings& settings, const std::string& file, const std::string& key);

/// The wait after CONNECT of section "Com" of file, in milliseconds: "ConnectSettle"
/// when it holds 0 or more, else kDefaultConnectSettleMs. Never written by the window.
int ConnectSettleMs(const std::string& file);

/// The serial-rate code for a baud text: "2400" 0xFF14, "9600" 0xFF16, "14400"
/// 0xFF17, "19200" 0xFF18, "38400" 0xFF1B, "56000" 0xFF1F; 0 for any other text.
unsigned BaudRateCode(const std::string& baudText);
/// The number at the start of a time-out text ("60 seconds" -> 60), 0 when none.
int TimeoutSeconds(const std::string& timeoutText);

}  // namespace moneta
