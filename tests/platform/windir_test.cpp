// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windir.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;

// Checks where settings, state and data directories are placed, how file names resolve against the
// Windows directory, and where the number separators come from. The fixture gives each test an
// emptied directory, and the tests point environment variables into it before they ask for a path.
// The directory functions must follow such changes within one process and create what they name.
// The separator cases instead start a probe program for each row and compare its output.
class WindowsDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Placed beside the Windows directory in force before the test changes the environment,
        // and named after the test so that tests do not share files.
        root_ = WindowsDirectory() + "/../windir-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The tests compare paths as text, so the ".." has to go: /a/win/../windir-X becomes
        // /a/windir-X. The weak form is needed because the last part need not exist yet.
        root_ = fs::weakly_canonical(root_).string();
        // Clears what an interrupted earlier run may have left, since several tests check that a
        // directory gets created.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string root_;
};

TEST_F(WindowsDirectoryTest, TakenFromTazuWindirWithoutTrailingSlash) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", (root_ + "/win/").c_str());
    EXPECT_EQ(WindowsDirectory(), root_ + "/win");
    // Nothing in the test made this directory, so asking for the path must have created it.
    EXPECT_TRUE(fs::is_directory(root_ + "/win"));
}

TEST_F(WindowsDirectoryTest, FallsBackToXdgConfigHome) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", "");  // empty counts as unset
    env.Set("XDG_CONFIG_HOME", (root_ + "/config").c_str());
    EXPECT_EQ(WindowsDirectory(), root_ + "/config/moneta");
    EXPECT_TRUE(fs::is_directory(root_ + "/config/moneta"));
}

TEST_F(WindowsDirectoryTest, RelativeXdgConfigHomeIsIgnored) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", nullptr);
    env.Set("XDG_CONFIG_HOME", "relative/config");
    env.Set("HOME", root_.c_str());
    // The XDG rules call for absolute paths, so a relative value counts as unset and the default
    // below HOME applies.
    EXPECT_EQ(WindowsDirectory(), root_ + "/.config/moneta");
    EXPECT_TRUE(fs::is_directory(root_ + "/.config/moneta"));
    // A relative path would have been resolved against the working directory; nothing may have
    // been created there.
    EXPECT_FALSE(fs::exists("relative/config"));
}

TEST_F(WindowsDirectoryTest, RemovedDirectoryIsMadeAgain) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", (root_ + "/win").c_str());
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", "moneta.ini"));
    // The first write has already created the directory, so the second succeeds only if its
    // existence is checked anew and not remembered.
    fs::remove_all(root_ + "/win");
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", "moneta.ini"));
    EXPECT_EQ(ReadProfileString("A", "k", "", "moneta.ini"), "2");
}

TEST_F(WindowsDirectoryTest, StateDirectory) {
    EnvironmentGuard env;
    env.Set("XDG_STATE_HOME", (root_ + "/state").c_str());
    EXPECT_EQ(StateDirectory(), root_ + "/state/moneta");
    EXPECT_TRUE(fs::is_directory(root_ + "/state/moneta"));
    // Without XDG_STATE_HOME the answer moves to .local/state below HOME, in the same process that
    // was just given the other path.
    env.Set("XDG_STATE_HOME", nullptr);
    env.Set("HOME", root_.c_str());
    EXPECT_EQ(StateDirectory(), root_ + "/.local/state/moneta");
    EXPECT_TRUE(fs::is_directory(root_ + "/.local/state/moneta"));
}

TEST_F(WindowsDirectoryTest, DataDirectoryIsTheUsersAlone) {
    EnvironmentGuard env;
    env.Set("XDG_DATA_HOME", (root_ + "/data").c_str());
    EXPECT_EQ(DataDirectory(), root_ + "/data/moneta");
    // Masks out the special bits and compares the rest exactly: the owner has all rights, group
    // and others none, which is mode 0700.
    EXPECT_EQ(fs::status(root_ + "/data/moneta").permissions() & fs::perms::all,
              fs::perms::owner_all);
    env.Set("XDG_DATA_HOME", "relative/data");  // not absolute: the default
    env.Set("HOME", root_.c_str());
    EXPECT_EQ(DataDirectory(), root_ + "/.local/share/moneta");
    EXPECT_TRUE(fs::is_directory(root_ + "/.local/share/moneta"));
}

TEST_F(WindowsDirectoryTest, OldStyleCallCutsToBuffer) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", (root_ + "/win").c_str());
    std::string full = root_ + "/win";
    char buffer[8];
    // The return value is the full length even when the text was cut, so a caller can tell by
    // comparing it with the buffer size. Eight bytes hold seven characters and the terminating
    // zero.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), full.size());
    EXPECT_EQ(std::string(buffer), full.substr(0, 7));
    std::vector<char> roomy(full.size() + 1);
    EXPECT_EQ(GetWindowsDirectory(roomy.data(), static_cast<UINT>(roomy.size())), full.size());
    EXPECT_EQ(std::string(roomy.data()), full);
    // No buffer and size 0 only ask for the length; adding 1 for the zero gives the size used for
    // the roomy buffer above.
    EXPECT_EQ(GetWindowsDirectory(nullptr, 0), full.size());
}

TEST_F(WindowsDirectoryTest, PathsInTheWindowsDirectory) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", (root_ + "/win").c_str());
    EXPECT_EQ(WindowsPath("moneta.ini"), root_ + "/win/moneta.ini");
    // Backslashes become slashes, an absolute path is returned unchanged, and an empty name gives
    // the directory itself without a trailing slash.
    EXPECT_EQ(WindowsPath("sub\\x.ini"), root_ + "/win/sub/x.ini");
    EXPECT_EQ(WindowsPath("/etc/x.ini"), "/etc/x.ini");
    EXPECT_EQ(WindowsPath(""), root_ + "/win");
}

// The locale is read once per process, so each case runs a small program with
// the locale in its environment.
struct SeparatorCase {
    const char* name;
    const char* locale;
    const char* winIni;    // nullptr: no win.ini
    const char* expected;  // what both ways of asking answer: decimal, thousands
};

// Each setting is decided on its own: with the German locale and only SDECIMAL=# in win.ini, the
// decimal sign is # and the thousands sign stays the locale's dot, giving "#.". That row also
// shows that section and key match in any letter case.
const SeparatorCase kSeparatorCases[] = {
    {"PlainLocale", "C", nullptr, ".,"},
    {"GermanLocale", "de_DE.UTF-8", nullptr, ",."},
    {"FrenchBlankBecomesSpace", "fr_FR.UTF-8", nullptr, ", "},
    {"SwissApostrophe", "de_CH.UTF-8", nullptr, ".'"},
    {"WinIniOverridesLocale", "de_DE.UTF-8", "[Intl]\nsDecimal=.\nsThousand=;\n", ".;"},
    {"WinIniSetsOneOnly", "de_DE.UTF-8", "[intl]\nSDECIMAL=#\n", "#."},
    {"EmptyWinIniValueIsUnset", "de_DE.UTF-8", "[Intl]\nsDecimal=\n", ",."},
    {"OtherSectionsDoNotCount", "de_DE.UTF-8", "[Other]\nsDecimal=x\n", ",."},
};

// Joins the scratch directory of the base fixture with one row of the table as parameter.
class SeparatorTest : public WindowsDirectoryTest,
                      public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorTest, FollowLocaleUnlessWinIniSetsThem) {
    const SeparatorCase& c = GetParam();
    std::string windir = root_ + "/win";
    fs::create_directories(windir);
    // Rows with nullptr write no file at all, which differs from a win.ini that has an empty
    // value.
    if (c.winIni) std::ofstream(windir + "/win.ini") << c.winIni;

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAZU_WINDIR", QString::fromStdString(windir));
    // LC_ALL outranks LANG and the other LC_ variables, so the locale of the surrounding shell
    // cannot change the result.
    env.insert("LC_ALL", c.locale);
    probe.setProcessEnvironment(env);
    probe.start(QString::fromStdString(BuiltBinary("platform_intl_probe")), {});
    ASSERT_TRUE(probe.waitForFinished(2000)) << probe.errorString().toStdString();
    std::string expected = c.expected;
    // The probe prints the pair twice, once for each way of asking, and both must agree: a German
    // row gives "profile ,. calls ,." and a line end.
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
              "profile " + expected + " calls " + expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, SeparatorTest, ::testing::ValuesIn(kSeparatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsDirectoryTest, OnlyWinIniAnswersFromLocale) {
    EnvironmentGuard env;
    env.Set("TAZU_WINDIR", (root_ + "/win").c_str());
    // Room for one character and the terminating zero, enough for the "?" default.
    char buffer[2];
    // The same section and key asked of another file get the caller's default, not the locale's
    // sign.
    GetPrivateProfileString("Intl", "sDecimal", "?", buffer, sizeof buffer, "moneta.ini");
    EXPECT_EQ(buffer[0], '?');
    // Asked of win.ini itself, sList still yields the default: the locale does not fill in this
    // key.
    GetProfileString("Intl", "sList", "?", buffer, sizeof buffer);
    EXPECT_EQ(buffer[0], '?');
}

}  // namespace
