// SPDX-License-Identifier: GPL-3.0-or-later
// What the keyring tests share: a settings file of their own with a password
// remembered in the scrambled form, and a look at what the file holds.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/core/com_settings.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "app/keyring/remembered_password.h"
#include "platform/windir.h"
#include "tests/support/scratch_settings.h"

class StoredPassword : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dirs_.ok());
        file_ = dirs_.winDir() + "/moneta.ini";
        key_ = moneta::InstallationScrambleKey(StateDirectory()).value_or("");
        ASSERT_EQ(key_.size(), moneta::kScrambleKeyLength);
    }
    /// The file as an older Moneta left it: the password scrambled in it.
    void RememberScrambled(const std::string& password) {
        moneta::ComSettings s;
        s.userId = "70000,100";
        s.rememberPassword = true;
        s.password = password;
        ASSERT_TRUE(moneta::SaveComSettings(s, file_, key_));
        scrambled_ = moneta::GetSetting(file_, moneta::kComSection, "Password");
        ASSERT_EQ(scrambled_.size(), 2 + 2 * password.size());
    }
    /// Reads the settings as the window and the update do.
    moneta::ComSettings Read(std::string& notice) {
        moneta::ComSettings s = moneta::LoadComSettings(file_, key_);
        moneta::TakeRememberedPassword(s, file_, &notice);
        return s;
    }
    std::string FileText() const {
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Setting(const char* key) const {
        return moneta::GetSetting(file_, moneta::kComSection, key);
    }
    unsigned FileMode() const {
        struct stat st {};
        return ::stat(file_.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    ScratchSettingsDirs dirs_{"moneta-keyring"};
    std::string file_, key_, scrambled_;
};
