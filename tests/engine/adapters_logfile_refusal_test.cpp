// SPDX-License-Identifier: GPL-3.0-or-later
// A log file that is not kept is never dropped without a word: a name the engine
// refuses, or a file it cannot create, is named on standard error with the reason,
// and nothing is created anywhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/windir.h"
#include "tests/testplugin/server_fixture.h"

namespace {

// Feeds LOGFILE names that must not yield a log and checks three things: the handle stays 0,
// standard error carries the name and the reason, and no file appears at the path outside the
// state directory. Rows of the refusal table are run through one parameterised test, while the
// failure tests prepare the state directory so that the name itself is acceptable but the file is
// not. Each row holds a function, since its path depends on the environment and must be built when
// the test runs.
struct RefusedName {
    const char* rowName;
    std::string (*name)();
    const char* reason;  // a part of the line on standard error
};

// TAZU_WINDIR must be set before this runs, because getenv gives null otherwise and a std::string
// cannot be built from that.
std::string Elsewhere() {
    return std::string(std::getenv("TAZU_WINDIR")) + "/connect.log";
}

const RefusedName kRefused[] = {
    {"AnotherDirectory", &Elsewhere, "a log is written only directly inside"},
    {"ASubdirectoryOfTheStateDirectory", [] { return StateDirectory() + "/missing/dir.log"; },
     "a log is written only directly inside"},
    {"ARelativePath", [] { return std::string("sub/dir.log"); }, "give a bare file name"},
    {"ADosPath", [] { return std::string("C:\\moneta\\connect.log"); },
     "a path of the old platform is not taken"},
    {"DotDot", [] { return std::string(".."); }, "a log is written only directly inside"},
};

class LogFileRefusal : public ::testing::TestWithParam<RefusedName> {
  protected:
    ServerFixture server;
    // Members are initialised in the order they are declared, so server has to stay above this
    // line.
    tagTAZU* t = server.tazu();
};

TEST_P(LogFileRefusal, NamesTheFileAndTheReasonOnStandardError) {
    const std::string name = GetParam().name();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LOGFILE(t, name.c_str()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t->hLogFile, 0);
    EXPECT_NE(said.find("no log file \"" + name + "\""), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_NE(said.find(StateDirectory()), std::string::npos) << "where a log may go: " << said;
    EXPECT_FALSE(std::filesystem::exists(Elsewhere()));
}

INSTANTIATE_TEST_SUITE_P(Names, LogFileRefusal, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.rowName); });

class LogFileFailure : public ::testing::Test {
  protected:
    ServerFixture server;
    tagTAZU* t = server.tazu();
};

TEST_F(LogFileFailure, AFileThatCannotBeCreatedIsNamedWithTheSystemsReason) {
    const std::string path = StateDirectory() + "/taken.log";
    std::filesystem::create_directories(path);  // a directory holds the name
    testing::internal::CaptureStderr();
    LOGFILE(t, "taken.log");
    const std::string said = testing::internal::GetCapturedStderr();
    // The directory must be gone again, or the name would stay taken for any later use of the same
    // state directory.
    std::filesystem::remove(path);
    EXPECT_EQ(t->hLogFile, 0);
    EXPECT_NE(said.find(path + ": Is a directory"), std::string::npos) << said;
}

TEST_F(LogFileFailure, ALinkPlantedAtTheNameIsNamedAsALink) {
    const std::string link = StateDirectory() + "/planted.log";
    ::unlink(link.c_str());
    // The link dangles: its target does not exist. Opening through it with creation allowed would
    // make the target, which the last check of this test would notice.
    ASSERT_EQ(::symlink(Elsewhere().c_str(), link.c_str()), 0);
    testing::internal::CaptureStderr();
    LOGFILE(t, "planted.log");
    const std::string said = testing::internal::GetCapturedStderr();
    ::unlink(link.c_str());
    EXPECT_EQ(t->hLogFile, 0);
    EXPECT_NE(said.find("is a link"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(Elsewhere()));
}

TEST_F(LogFileFailure, AKeptLogAndNoNameSayNothing) {
    testing::internal::CaptureStderr();
    LOGFILE(t, "kept.log");
    EXPECT_NE(t->hLogFile, 0);
    LOGFILE(t, "");
    LOGFILE(t, nullptr);
    // One capture spans all three calls, so a message from the kept log, the empty name or the
    // null name would each break this.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
