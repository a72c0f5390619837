// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/keyring/remembered_password.h"

#include <cstdio>

#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "app/keyring/keyring_entry.h"
#include "app/program_library.h"
#include "platform/windir.h"

namespace moneta {
namespace {

constexpr const char* kStoreKey = "Password Store";
constexpr const char* kInKeyring = "keyring";
constexpr const char* kNoKeyringMark = "no-keyring.said";

KeyringAnswer CallKeyring(KeyringOperation operation, std::string& secret) {
    std::string why;
    // The library is looked up once, on the first call, and the result is kept even when it is
    // null: after a failed load, later calls in the same run answer NoKeyring without trying
    // again.
    static auto entry = reinterpret_cast<MonetaKeyringEntry>(
        LoadProgramLibraryEntry(kMonetaKeyringLibrary, kMonetaKeyringEntry, why));
    if (!entry) return KeyringAnswer::NoKeyring;
    return static_cast<KeyringAnswer>(entry(static_cast<int>(operation), &secret, &why));
}

std::string Store(const std::string& file) {
    return GetSetting(file, kComSection, kStoreKey);
}

// Told once: a mark in the state directory remembers it, so reading the
// settings (an update that may have to change nothing) never writes the file.
void SayOnceThereIsNoKeyring(std::string* notice) {
    // This test comes before the mark is looked at or made, so a caller that passes null does not
    // use up the one telling.
    if (!notice) return;
    const std::string mark = StateDirectory() + "/" + kNoKeyringMark;
    if (FileExists(mark)) return;
    *notice = kNoKeyringNotice;
    // Only the existence of the mark counts, so it is left empty. If it cannot be created, the
    // user is told again next time.
    if (std::FILE* f = std::fopen(mark.c_str(), "w")) std::fclose(f);
}

void NoteInKeyring(const std::string& file) {
    WriteSetting(kComSection, "Password", kForgottenPassword, file);
    WriteSetting(kComSection, kStoreKey, kInKeyring, file);
}

}  // namespace

void TakeRememberedPassword(ComSettings& s, const std::string& file, std::string* notice) {
    if (!s.rememberPassword) return;
    std::string secret = s.password;
    if (!secret.empty()) {  // still scrambled in the file: move it
        // The file is changed only after the keyring reports the write as done, so a failed move
        // leaves the scrambled password where it was.
        if (CallKeyring(KeyringOperation::Write, secret) == KeyringAnswer::Done)
            NoteInKeyring(file);
        else
            SayOnceThereIsNoKeyring(notice);
        return;
    }
    const KeyringAnswer answer = CallKeyring(KeyringOperation::Read, secret);
    // NotFound matches neither test: the password stays empty and no notice is set, because a
    // keyring did answer.
    if (answer == KeyringAnswer::Done) s.password = secret;
    if (answer == KeyringAnswer::NoKeyring) SayOnceThereIsNoKeyring(notice);
}

bool SaveWithRememberedPassword(ComSettings s, const std::string& file, const std::string& key,
                                std::string& told) {
    std::string* notice = &told;
    if (!s.rememberPassword) {
        std::string none;
        // The keyring is asked to erase only when the file says it holds the password, so users
        // who never stored one there do not load the library on saving. The empty string merely
        // fills the parameter.
        if (Store(file) == kInKeyring) CallKeyring(KeyringOperation::Erase, none);
        return SaveComSettings(s, file, key);
    }
    std::string secret = s.password;
    if (CallKeyring(KeyringOperation::Write, secret) == KeyringAnswer::Done) {
        s.passwordInKeyring = true;
        const bool saved = SaveComSettings(s, file, key);
        WriteSetting(kComSection, kStoreKey, kInKeyring, file);
        return saved;
    }
    SayOnceThereIsNoKeyring(notice);
    return SaveComSettings(s, file, key);
}

}  // namespace moneta
