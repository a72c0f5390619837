// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's keyring library (libmoneta_keyring.so, beside the
// program): the desktop's Secret Service through QtKeychain. Only the modes
// that need the remembered password (the window, the online update) load it,
// so the other command-line modes start without it.
#pragma once

#include <string>

/// What the keyring is asked to do with the remembered password.
enum class KeyringOperation : int { Read = 0, Write = 1, Erase = 2 };

/// What became of it.
enum class KeyringAnswer : int {
    Done = 1,        ///< read (secret set), written or erased
    NotFound = 0,    ///< a read or erase found no entry
    NoKeyring = -1,  ///< no Secret Service answered in time; error says why
};

/// The library's entry. secret is the password to write (else ignored); a read
/// sets *secret. Makes a QCoreApplication for the wait when the program has none.
extern "C" int MonetaKeyring(int operation, std::string* secret, std::string* error);
using MonetaKeyringEntry = int (*)(int, std::string*, std::string*);
inline constexpr const char* kMonetaKeyringEntry = "MonetaKeyring";
inline constexpr const char* kMonetaKeyringLibrary = "libmoneta_keyring.so";
