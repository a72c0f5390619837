// SPDX-License-Identifier: GPL-3.0-or-later
// tazu's command line: the host takes no options of its own. Asked for help it
// prints its usage; anything else is a usage error. Neither starts a server: no
// socket appears in the session directory.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "tests/support/temp_session.h"

namespace {

struct OptionCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    bool usageOnStdout;  ///< else on standard error, after what was wrong
    const char* complaint;
};

const OptionCase kOptions[] = {
    {"Help", {"--help"}, 0, true, ""},
    {"ShortHelp", {"-h"}, 0, true, ""},
    {"AnUnknownOption", {"--bogus"}, 2, false, "tazu: unknown option: --bogus"},
    {"HelpThenAnUnknownOption", {"--help", "--bogus"}, 2, false, "tazu: unknown option: --bogus"},
    {"AStrayWord", {"COM1"}, 2, false, "tazu: unknown option: COM1"},
};

bool SocketInSession() {
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("TAZU_SESSION_DIR")))
        if (entry.path().extension() == ".sock") return true;
    return false;
}

class TazuOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(TazuOptions, PrintUsageAndStartNoServer) {
    const OptionCase& c = GetParam();
    ASSERT_FALSE(SocketInSession());
    QProcess tazu;
    tazu.start(QString::fromStdString(BuiltBinary("tazu")), c.arguments);
    ASSERT_TRUE(tazu.waitForFinished(10000)) << "tazu went on running: it started a server";
    EXPECT_EQ(tazu.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tazu.exitCode(), c.exitCode);
    const std::string out = tazu.readAllStandardOutput().toStdString();
    const std::string err = tazu.readAllStandardError().toStdString();
    const std::string& usage = c.usageOnStdout ? out : err;
    EXPECT_NE(usage.find("Usage: tazu [--help]"), std::string::npos) << out << err;
    if (c.usageOnStdout) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_EQ(out, "");
        EXPECT_EQ(err.rfind(c.complaint, 0), 0u) << err;
    }
    EXPECT_FALSE(SocketInSession()) << "a server was started";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, TazuOptions, ::testing::ValuesIn(kOptions),
                         [](const ::testing::TestParamInfo<OptionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
