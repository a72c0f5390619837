// SPDX-License-Identifier: GPL-3.0-or-later
// Where the remembered password of the connection settings is kept.
//
// With a desktop keyring (a Secret Service) that answers, the password is kept
// there and the settings file says only that it is remembered ("Password" is
// blank, "Password Store" reads "keyring"). A password still in the file in the
// scrambled form (with the installation's key of password.key) is moved into the
// keyring the first time it is read, and taken out of the file. Without a
// keyring the scrambled form stays in the file, which only the user may read,
// and the user is told so once (a mark in the state directory remembers that).
//
// The keyring library is loaded on the first call only.
#pragma once

#include <string>

#include "app/core/com_settings.h"

namespace moneta {

/// Completes settings LoadComSettings read from file: when the password is
/// remembered, s.password is the keyring's (a scrambled form in the file is moved
/// there first). *notice is set to a sentence for the user when they must be
/// told that no keyring answers (once), else left empty; a caller that tells
/// nobody (the command line, whose runs must change and say nothing more) passes
/// null, and the user is then told later by one that does.
void TakeRememberedPassword(ComSettings& s, const std::string& file, std::string* notice);

/// Saves s as SaveComSettings does, with a remembered password in the keyring
/// when one answers (else scrambled with key in the file); a password no longer
/// remembered is erased from the keyring. notice as above. False when a
/// password to be remembered could be kept nowhere.
bool SaveWithRememberedPassword(ComSettings s, const std::string& file, const std::string& key,
                                std::string& notice);

/// The sentence the user is told once when no keyring answers.
inline constexpr const char* kNoKeyringNotice =
    "No desktop keyring answers: your remembered password stays scrambled in moneta.ini, "
    "which only you may read.";

}  // namespace moneta
