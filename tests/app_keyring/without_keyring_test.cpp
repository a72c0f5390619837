// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered password with no desktop keyring to answer (no session bus):
// the scrambled form stays in the settings file, readable by the user alone,
// and the user is told once.
#include "tests/app_keyring/stored_password.h"

namespace {

using NoKeyring = StoredPassword;

TEST_F(NoKeyring, AScrambledPasswordIsReadFromTheFileAndTheUserToldOnce) {
    RememberScrambled("demo-pw");
    std::string notice;
    EXPECT_EQ(Read(notice).password, "demo-pw");
    EXPECT_EQ(notice, moneta::kNoKeyringNotice);
    EXPECT_EQ(Setting("Password"), scrambled_) << "the only copy stays";
    std::string again;
    EXPECT_EQ(Read(again).password, "demo-pw");
    EXPECT_EQ(again, "") << "told once only";
    EXPECT_EQ(FileMode(), 0600u);
}

TEST_F(NoKeyring, ASavedPasswordIsKeptScrambledInAnOwnerOnlyFile) {
    moneta::ComSettings s;
    s.rememberPassword = true;
    s.password = "hunter2-secret";
    std::string notice;
    EXPECT_TRUE(moneta::SaveWithRememberedPassword(s, file_, key_, notice));
    EXPECT_EQ(notice, moneta::kNoKeyringNotice);
    EXPECT_EQ(FileText().find("hunter2"), std::string::npos);
    EXPECT_EQ(FileMode(), 0600u);
    std::string read;
    EXPECT_EQ(Read(read).password, "hunter2-secret");
    std::string second;
    EXPECT_TRUE(moneta::SaveWithRememberedPassword(s, file_, key_, second));
    EXPECT_EQ(second, "");
}

}  // namespace
