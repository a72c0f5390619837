// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/com_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;
using moneta_test::RawValue;

constexpr const char* kKey = "Ab1#";

class ComSettingsTest : public moneta_test::CoreTest {
  protected:
    // Gives the permission bits alone, or 0 when the file cannot be examined, so a missing file
    // fails the comparisons with 0600.
    unsigned Mode() const {
        struct stat info {};
        return stat(iniPath().c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }
};

TEST_F(ComSettingsTest, NoSectionGivesTheDefaults) {
    const ComSettings s = LoadComSettings(iniPath(), kKey);
    // The defaults are checked through the text tables because the structure holds indexes into
    // them, not the texts.
    EXPECT_EQ(kBaudTexts[s.baudIndex], std::string("9600"));
    EXPECT_EQ(s.portNumber, 1);
    EXPECT_EQ(kTimeoutTexts[s.timeoutIndex], std::string("60 seconds"));
    EXPECT_TRUE(s.log);
    EXPECT_FALSE(s.scripting);
    EXPECT_FALSE(s.pulseDialing);
    EXPECT_FALSE(s.modemSoundOff);
    EXPECT_FALSE(s.rememberPassword);
    EXPECT_EQ(s.password, "");
}

TEST_F(ComSettingsTest, KeysAreWrittenInTheirOrderAndReadBack) {
    ComSettings s;
    s.userId = "70000,100";
    s.phoneNumber = "555-1234";
    s.init = "AT&F1";
    s.baudIndex = 3;
    s.portNumber = 2;
    s.timeoutIndex = 0;
    s.scripting = true;
    s.pulseDialing = true;
    s.log = false;
    ASSERT_TRUE(SaveComSettings(s, iniPath(), kKey));
    // The whole file is compared, so key order counts too. True is stored as -1 and false as 0,
    // and a password that is not remembered is stored as a single space.
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()),
              "[Com]\nUserID=70000,100\nScripting=-1\nLog=0\nPulseDialing=-1\nModemSoundOff=0\n"
              "Remember Password=0\nPassword= \nPort=2\nTimeOut=0\nBaud=3\nInit=AT&F1\n"
              "Phone Number=555-1234\n");
    const ComSettings back = LoadComSettings(iniPath(), kKey);
    EXPECT_EQ(back.userId, s.userId);
    EXPECT_EQ(back.phoneNumber, s.phoneNumber);
    EXPECT_EQ(back.init, s.init);
    EXPECT_EQ(back.baudIndex, 3);
    EXPECT_EQ(back.portNumber, 2);
    EXPECT_EQ(back.timeoutIndex, 0);
    EXPECT_TRUE(back.scripting);
    EXPECT_TRUE(back.pulseDialing);
    EXPECT_FALSE(back.log);
}

TEST_F(ComSettingsTest, RememberedPasswordIsScrambledAndTheFileKeptPrivate) {
    WriteSetting("Moneta", "Version", "3.1", iniPath());
    // The file is opened up to other readers first, so the 0600 found later must come from saving
    // the password and not from how the file was created.
    chmod(iniPath().c_str(), 0644);
    ComSettings s;
    s.rememberPassword = true;
    s.password = "secret";
    ASSERT_TRUE(SaveComSettings(s, iniPath(), kKey));
    const std::string stored = RawValue(iniPath(), "Com", "Password");
    EXPECT_EQ(stored.substr(0, 2), "12");
    EXPECT_EQ(moneta_test::ReadFileText(iniPath()).find("secret"), std::string::npos);
    EXPECT_EQ(Mode(), 0600u);
    WriteSetting("Moneta", "Base Currency", "2", iniPath());
    EXPECT_EQ(Mode(), 0600u) << "later writes keep the file private";
    EXPECT_EQ(LoadComSettings(iniPath(), kKey).password, "secret");
    EXPECT_EQ(LoadComSettings(iniPath(), "Zz9!").password.size(), 6u) << "another key reads junk";
}

TEST_F(ComSettingsTest, UntickingRememberStoresABlank) {
    ComSettings s;
    s.rememberPassword = true;
    s.password = "secret";
    SaveComSettings(s, iniPath(), kKey);
    // The password is still in the structure for the second save, so it is the flag that decides,
    // and the form stored earlier must be overwritten.
    s.rememberPassword = false;
    SaveComSettings(s, iniPath(), kKey);
    EXPECT_EQ(RawValue(iniPath(), "Com", "Password"), " ");
    EXPECT_EQ(LoadComSettings(iniPath(), kKey).password, "");
}

TEST_F(ComSettingsTest, APasswordTooLongToRememberIsNotStored) {
    ComSettings s;
    s.rememberPassword = true;
    s.password = std::string(50, 'p');
    // The save reports failure but still writes the section, with the flag turned off, so a later
    // load does not expect a password.
    EXPECT_FALSE(SaveComSettings(s, iniPath(), kKey));
    EXPECT_EQ(RawValue(iniPath(), "Com", "Password"), " ");
    EXPECT_EQ(RawValue(iniPath(), "Com", "Remember Password"), "0");
}

TEST_F(ComSettingsTest, RememberedWithoutAStoredFormGivesNoPassword) {
    WriteSetting("Com", "Remember Password", "1", iniPath());
    EXPECT_EQ(LoadComSettings(iniPath(), kKey).password, "");
    // A stored value that is not in the scrambled form gives an empty password, the same as no
    // value at all.
    WriteSetting("Com", "Password", "zz", iniPath());
    EXPECT_EQ(LoadComSettings(iniPath(), kKey).password, "");
}

TEST_F(ComSettingsTest, StoredIndexesOutsideTheListsFallBack) {
    // Each value is outside its range in its own way: two too high and one negative. All three
    // come back as the defaults, without touching one another.
    WriteSetting("Com", "Baud", "9", iniPath());
    WriteSetting("Com", "Port", "7", iniPath());
    WriteSetting("Com", "Timeout", "-1", iniPath());
    const ComSettings s = LoadComSettings(iniPath(), kKey);
    EXPECT_EQ(s.baudIndex, 1);
    EXPECT_EQ(s.portNumber, 1);
    EXPECT_EQ(s.timeoutIndex, 1);
}

struct SettleCase {
    const char* name;
    const char* stored;  ///< "ConnectSettle" as the file holds it; nullptr: no such key
    int expectedMs;
};

constexpr SettleCase kSettleCases[] = {
    {"NoKeyWaitsThreeSeconds", nullptr, 3000},
    {"AShorterWaitIsTaken", "250", 250},
    {"NoWaitAtAll", "0", 0},
    {"ALongerWaitIsTaken", "8000", 8000},
    {"ANegativeWaitFallsBack", "-5", 3000},
};

class ConnectSettleTest : public moneta_test::CoreTest,
                          public ::testing::WithParamInterface<SettleCase> {};

TEST_P(ConnectSettleTest, IsReadFromTheComSection) {
    if (GetParam().stored) WriteSetting("Com", kConnectSettleKey, GetParam().stored, iniPath());
    EXPECT_EQ(ConnectSettleMs(iniPath()), GetParam().expectedMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectSettleTest, ::testing::ValuesIn(kSettleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComSettingsTest, SavingTheWindowsSettingsKeepsTheWaitAfterConnect) {
    WriteSetting("Com", kConnectSettleKey, "120", iniPath());
    ASSERT_TRUE(SaveComSettings(ComSettings{}, iniPath(), kKey));
    EXPECT_EQ(ConnectSettleMs(iniPath()), 120);
}

TEST_F(ComSettingsTest, TimeoutAndBaudTexts) {
    EXPECT_EQ(TimeoutSeconds("45 seconds"), 45);
    EXPECT_EQ(TimeoutSeconds("90 seconds"), 90);
    EXPECT_EQ(BaudRateCode("56000"), 0xFF1Fu);
    // A speed without a code gives 0, not the code of a neighbouring speed.
    EXPECT_EQ(BaudRateCode("28800"), 0u);
}

}  // namespace
