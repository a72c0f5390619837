// SPDX-License-Identifier: GPL-3.0-or-later
// cmake --install to a temporary prefix lays out the desktop program, and the
// installed program runs from there, finding what it needs relative to itself.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app/core/com_settings.h"
#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/password_scramble.h"
#include "app/core/settings_file.h"
#include "include/tazu.h"
#include "platform/windir.h"
#include "tests/support/http_test_server.h"
#include "tests/support/row_name.h"
#include "tests/support/sample_rates.h"
#include "tests/support/scratch_settings.h"
#include "tests/support/service_line.h"

namespace {

namespace fs = std::filesystem;

// Installs the build into a temporary prefix, then checks the files there and runs the installed
// programs as separate processes. The fixture does the install once for its suite and keeps the
// prefix, the log and the result in statics; At turns an installed path into one under that
// prefix. RunProgram starts a program, waits and returns its exit code and both outputs as an
// Outcome. Tests remove or replace environment variables that would help a program find its parts,
// so that it must find them from its own place. Parts that a build may leave out are checked only
// if the build folder has them.
struct Outcome {
    // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0 fails
    // in those cases too.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Blocks the calling thread until the program ends or a minute has passed. Both outputs are
// collected while it waits, so a program that writes much does not stall on a full pipe.
Outcome RunProgram(const std::string& program, const QStringList& args,
                   const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(program), args);
    Outcome outcome;
    // False also when the program could not be started; the kill then has nothing to do, and the
    // outcome goes back with its defaults.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    // After a crash the exit code means nothing, so it is replaced by -1.
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

class InstalledProgram : public ::testing::Test {
  protected:
    // Runs before the first test of a suite and has no fixture object, hence the static members.
    // InstalledCompletion inherits it, and as a suite of its own it installs once more into its
    // own prefix.
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "moneta-prefix-XXXXXX").string();
        // mkdtemp writes the name it chose over the X letters in this same buffer, so pattern
        // holds the real folder afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefix_ = new fs::path(pattern);
        const Outcome install = RunProgram(
            MONETA_CMAKE_COMMAND,
            {"--install", MONETA_BUILD_DIR, "--prefix", QString::fromStdString(prefix_->string())},
            QProcessEnvironment::systemEnvironment());
        // Only recorded here; SetUp asserts it, so a failed install shows its log in the tests
        // that depend on it.
        installed_ = install.exitCode == 0;
        installLog_ = new std::string(install.out + install.err);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn the end of the suite into a failure.
        fs::remove_all(*prefix_, ignored);
        delete prefix_;
        delete installLog_;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

    // An absolute argument would replace the prefix, as the path operator does, so callers pass
    // relative paths.
    static fs::path At(const std::string& relative) { return *prefix_ / relative; }

    static fs::path* prefix_;
    static std::string* installLog_;
    static bool installed_;
};

fs::path* InstalledProgram::prefix_ = nullptr;
std::string* InstalledProgram::installLog_ = nullptr;
bool InstalledProgram::installed_ = false;

TEST_F(InstalledProgram, ServicePluginsAndTheHeaderTheyBuildAgainst) {
    const std::string lib = MONETA_INSTALL_PRIVATE_LIBDIR;
    for (const char* plugin : {"libcis.so", "libdelphi.so"}) {
        // The plug-ins are optional in a build; a missing one is no failure unless the build
        // folder has it and the prefix does not.
        if (fs::exists(fs::path(MONETA_BUILD_DIR) / "bin/plugins" / plugin)) {
            EXPECT_TRUE(fs::is_regular_file(At(lib + "/plugins/" + plugin))) << plugin;
        }
    }
    EXPECT_FALSE(fs::exists(At(lib + "/plugins/libtestplug.so"))) << "a test plug-in came along";
    const fs::path headers = At(std::string(MONETA_INSTALL_INCLUDEDIR) + "/moneta");
    ASSERT_TRUE(fs::is_regular_file(headers / "tazu.h"));
    // A user of the client control needs its header too.
    EXPECT_TRUE(fs::is_regular_file(headers / "tazuv.h"));
    // A plug-in's source compiles against the installed folder alone.
    const fs::path source = *prefix_ / "plugin.c";
    // The define comes before the include, because the header can see it only from there. The
    // temporary stream closes at the end of the statement, so the file is complete when the
    // compiler reads it.
    std::ofstream(source) << "#define TAZU_DECLARE_PLUGIN_ENTRIES\n#include \"tazu.h\"\n"
                             "uint16_t Login(tagTAZU* lpTazu) { return lpTazu != 0; }\n";
    const Outcome compiled =
        RunProgram(MONETA_C_COMPILER,
                   {"-std=c11", "-fsyntax-only", "-I", QString::fromStdString(headers.string()),
                    QString::fromStdString(source.string())},
                   QProcessEnvironment::systemEnvironment());
    // The compiler ran with -fsyntax-only: the header must compile as C11, but nothing is linked
    // or written.
    EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
}

TEST_F(InstalledProgram, LaysOutTheFreedesktopFolders) {
    const std::string bin = MONETA_INSTALL_BINDIR;
    const std::string lib = MONETA_INSTALL_PRIVATE_LIBDIR;
    const std::string data = MONETA_INSTALL_DATADIR;
    for (const std::string& file :
         {bin + "/moneta", lib + "/libmoneta_window.so", lib + "/libmoneta_update.so",
          lib + "/libmoneta_download.so", lib + "/libmoneta_history.so",
          lib + "/libmoneta_chart.so", lib + "/libtazuplat.so",
          data + "/applications/moneta.desktop", data + "/metainfo/org.moneta.Moneta.metainfo.xml",
          data + "/bash-completion/completions/moneta", data + "/zsh/vendor-completions/_moneta",
          data + "/icons/hicolor/scalable/apps/moneta.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(At(file))) << file;
    }
    // These two are asked for as folders only; their contents belong to the tests for plug-ins and
    // help pages.
    EXPECT_TRUE(fs::is_directory(At(lib + "/plugins")));
    EXPECT_TRUE(fs::is_directory(At(data + "/moneta/help")));
    // What the build made besides moneta comes along; the host is no command
    // of the user's and stays off bin/.
    if (fs::exists(fs::path(MONETA_BUILD_DIR) / "bin/tazu")) {
        EXPECT_TRUE(fs::is_regular_file(At(std::string(MONETA_INSTALL_HELPER_DIR) + "/tazu")));
        EXPECT_FALSE(fs::exists(At(bin + "/tazu")));
    }
    for (const char* library : {"libtazuv.so", "libtazutls.so"}) {
        if (fs::exists(fs::path(MONETA_BUILD_DIR) / "bin" / library)) {
            EXPECT_TRUE(fs::is_regular_file(At(lib + "/" + library))) << library;
        }
    }
}

TEST_F(InstalledProgram, HelpFolderHoldsEveryPage) {
    const fs::path source = MONETA_HELP_SOURCE;
    if (!fs::is_directory(source)) GTEST_SKIP() << "the build has no help pages";
    // Counted so that an empty source folder does not pass without a single comparison.
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        ++pages;
        // The path below the source folder is kept, so a page in a subfolder must lie in the same
        // subfolder after the install.
        const fs::path page = fs::relative(entry.path(), source);
        EXPECT_TRUE(
            fs::is_regular_file(At(std::string(MONETA_INSTALL_DATADIR) + "/moneta/help") / page))
            << page;
    }
    EXPECT_GT(pages, 0);
}

TEST_F(InstalledProgram, DesktopEntryStartsMonetaWithItsIcon) {
    std::ifstream in(At(std::string(MONETA_INSTALL_DATADIR) + "/applications/moneta.desktop"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[Desktop Entry]"), std::string::npos);
    // With a line break on both sides the whole line has to match; a TryExec line or an Exec line
    // with further arguments would not do.
    EXPECT_NE(text.find("\nExec=moneta\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=moneta\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
}

// The user manager looks where systemd's pkg-config file says (under the
// prefix), never in the multiarch library folder.
TEST_F(InstalledProgram, DailyUpdateUnitsNameTheInstalledProgramAndAreNotEnabled) {
    // A relative unit folder lies under the prefix; an absolute one is taken as it stands, since
    // the install then puts the units there.
    const fs::path units = fs::path(MONETA_USER_UNIT_DIR).is_absolute()
                               ? fs::path(MONETA_USER_UNIT_DIR)
                               : At(MONETA_USER_UNIT_DIR);
    EXPECT_TRUE(fs::is_regular_file(units / "moneta-update.timer")) << units;
    // If the library folder is plain lib, the path checked here may be the right one for the
    // units, so the check makes sense only for other names.
    if (std::string(MONETA_INSTALL_LIBDIR) != "lib") {
        EXPECT_FALSE(fs::exists(
            At(std::string(MONETA_INSTALL_LIBDIR) + "/systemd/user/moneta-update.timer")))
            << "the units went to the multiarch library folder";
    }
    std::ifstream service(units / "moneta-update.service");
    std::string text((std::istreambuf_iterator<char>(service)), std::istreambuf_iterator<char>());
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    // The unit must hold the full path under this very prefix; one written for any other place
    // would start nothing here.
    EXPECT_NE(text.find("\nExecStart=" + moneta + " --update --source ecb\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nType=oneshot\n"), std::string::npos);
    // No target the user manager lacks: a failed run is tried again instead.
    EXPECT_EQ(text.find("network-online.target"), std::string::npos);
    EXPECT_NE(text.find("\nRestart=on-failure\n"), std::string::npos);
    // Exit status 2 is taken out of the retries that Restart=on-failure asks for.
    EXPECT_NE(text.find("\nRestartPreventExitStatus=2\n"), std::string::npos);
    EXPECT_NE(text.find("\nNoNewPrivileges=yes\n"), std::string::npos);
    std::ifstream timer(units / "moneta-update.timer");
    std::string timerText((std::istreambuf_iterator<char>(timer)),
                          std::istreambuf_iterator<char>());
    EXPECT_NE(timerText.find("\nOnCalendar="), std::string::npos);
    // Names the target that would pull in the timer once a user enables it.
    EXPECT_NE(timerText.find("\nWantedBy=timers.target\n"), std::string::npos);
    // Installed, not enabled: nothing links the timer into timers.target.
    EXPECT_FALSE(fs::exists(units / "timers.target.wants"));
}

// systemd's own check of the units as the user manager loads them: the
// program they start and the manual page they name are found.
TEST_F(InstalledProgram, UserUnitsPassSystemdsVerification) {
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    const fs::path units = fs::path(MONETA_USER_UNIT_DIR).is_absolute()
                               ? fs::path(MONETA_USER_UNIT_DIR)
                               : At(MONETA_USER_UNIT_DIR);
    // The user manager it stands in for needs a runtime directory of its own.
    const fs::path runtime = *prefix_ / "runtime";
    fs::create_directories(runtime);
    // A runtime directory is expected to belong to its user alone, so the permissions are replaced
    // and not merely added to.
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    // Lets the manual page named in the units be found under the prefix, where the usual search
    // would not look.
    env.insert("MANPATH", QString::fromStdString(At(MONETA_INSTALL_MANDIR).string()));
    const Outcome verify = RunProgram(
        analyze.toStdString(),
        {"--user", "verify", QString::fromStdString((units / "moneta-update.service").string()),
         QString::fromStdString((units / "moneta-update.timer").string())},
        env);
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    // The verification can print a warning and still exit with 0, so its error output has to be
    // empty as well.
    EXPECT_EQ(verify.err, "") << verify.err;
}

// The installed bash completion offers moneta's options and their values.
struct CompletionCase {
    const char* name;
    QStringList words;  ///< after "moneta"; the last one is being completed
    // The order does not matter, because the test sorts both lists before it compares them.
    QStringList offered;
};

// An empty last word asks for all values of the option before it, and a begun one narrows them: j
// leaves json, and 1 leaves 1 and 10 to 13.
const CompletionCase kCompletions[] = {
    {"an option", {"--for"}, {"--format", "--force"}},
    {"the formats", {"--rates", "--format", ""}, {"text", "tsv", "csv", "json"}},
    {"a format begun", {"--convert", "1", "--format", "j"}, {"json"}},
    {"the version", {"--vers"}, {"--version"}},
    {"a slot", {"--relative", "1"}, {"1", "10", "11", "12", "13"}},
};

// Inherits the install and the check in SetUp, and adds the table's row as parameter.
class InstalledCompletion : public InstalledProgram,
                            public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(InstalledCompletion, OffersWhatFits) {
    const QString bash = QStandardPaths::findExecutable("bash");
    if (bash.isEmpty()) GTEST_SKIP() << "no bash";
    const fs::path script =
        At(std::string(MONETA_INSTALL_DATADIR) + "/bash-completion/completions/moneta");
    // The words reach the script as arguments, never as code.
    QStringList args = {"-c",
                        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                        "_moneta; printf '%s\\n' \"${COMPREPLY[@]}\"",
                        "bash", QString::fromStdString(script.string()), "moneta"};
    // After the -c text, bash itself becomes $0 and the script $1; the shift leaves moneta and
    // these words. For --relative 1 that makes three words, so COMP_CWORD is 2 and points at the
    // 1.
    args << GetParam().words;
    const Outcome run =
        RunProgram(bash.toStdString(), args, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // printf writes one empty line even if there are no replies; skipping empty parts turns that
    // into an empty list.
    QStringList offered = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    offered.sort();
    QStringList expected = GetParam().offered;
    expected.sort();
    EXPECT_EQ(offered, expected) << run.out;
}

// The names contain spaces, which gtest does not allow in a test name, so they go through RowName
// together with their index.
INSTANTIATE_TEST_SUITE_P(Rows, InstalledCompletion, ::testing::ValuesIn(kCompletions),
                         [](const auto& info) { return RowName(info.index, info.param.name); });

// Every program's manual page, and the pages moneta(1) points to exist.
TEST_F(InstalledProgram, EveryProgramHasItsManualPage) {
    const fs::path man1 = At(std::string(MONETA_INSTALL_MANDIR) + "/man1");
    for (const char* page : {"moneta.1", "moneta-flags.1", "tazu.1"})
        EXPECT_TRUE(fs::is_regular_file(man1 / page)) << page;
    std::ifstream in(man1 / "moneta.1");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The page is read as roff source, where a reference is a .BR line and the hyphens of an
    // option are written with a backslash.
    EXPECT_NE(text.find(".BR tazu (1)"), std::string::npos);
    EXPECT_NE(text.find("\\-\\-format"), std::string::npos);
    EXPECT_NE(text.find("\\-\\-version"), std::string::npos);
}

// The hicolor theme holds a picture of every usual size, rendered from the SVG.
TEST_F(InstalledProgram, IconsOfEveryHicolorSize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png =
            At(std::string(MONETA_INSTALL_DATADIR) + "/icons/hicolor/" + name + "/apps/moneta.png");
        ASSERT_TRUE(fs::is_regular_file(png)) << name;
        // The PNG header carries the width and height, big-endian, at 16 and 20.
        std::ifstream in(png, std::ios::binary);
        // 24 bytes reach to the end of the height: 8 of signature, 8 for the first chunk's length
        // and type, then 4 each for width and height. The zeros make a file that is too short fail
        // on the signature.
        unsigned char head[24] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        // The signature's first byte is not a letter, so the comparison starts at the second.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(head) + 1, 3), "PNG") << name;
        // For 256 the bytes are 0, 0, 1, 0, and 1 << 8 gives 256. They are unsigned, so a byte of
        // 128, as in the 128 pixel icon, does not turn negative.
        const int width = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
        const int height = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
        EXPECT_EQ(width, size) << name;
        EXPECT_EQ(height, size) << name;
    }
}

// One main category (Office), Finance as its additional one.
TEST_F(InstalledProgram, DesktopEntryNamesOneMainCategory) {
    std::ifstream in(At(std::string(MONETA_INSTALL_DATADIR) + "/applications/moneta.desktop"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The complete line is compared, so a further category or another order fails too.
    EXPECT_NE(text.find("\nCategories=Office;Finance;\n"), std::string::npos) << text;
}

// Each program answers --version in the GNU style, without a display.
TEST_F(InstalledProgram, EveryProgramAnswersVersion) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Without this variable the programs must find their private libraries through their own
    // install location.
    env.remove("LD_LIBRARY_PATH");
    const std::string bin = MONETA_INSTALL_BINDIR;
    const std::string helpers = MONETA_INSTALL_HELPER_DIR;
    for (const auto& [path, name] :
         {std::pair{bin + "/moneta", "moneta"}, std::pair{bin + "/moneta-flags", "moneta-flags"},
          std::pair{helpers + "/tazu", "tazu"}}) {
        if (!fs::exists(At(path))) continue;  // not built in this tree
        const Outcome version = RunProgram(At(path).string(), {"--version"}, env);
        EXPECT_EQ(version.exitCode, 0) << name << ": " << version.err;
        // A search from the end that may start only at position 0 finds the text just when the
        // output begins with it.
        EXPECT_EQ(version.out.rfind(std::string(name) + " (Moneta) ", 0), 0u) << version.out;
        EXPECT_NE(version.out.find("License GPLv3+"), std::string::npos) << name;
    }
}

TEST_F(InstalledProgram, InstalledMonetaConvertsFromWhereItIs) {
    // A settings folder inside the prefix, new for this test, so the user's own rates and options
    // play no part and the folder goes away with the suite.
    std::string windir = (*prefix_ / "windir").string();
    fs::create_directories(windir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAZU_WINDIR", QString::fromStdString(windir));
    env.remove("TAZU_PLUGIN_DIR");
    env.remove("LD_LIBRARY_PATH");
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    const Outcome convert = RunProgram(moneta, {"--convert", "100"}, env);
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    // With no saved rates the program uses those it starts with; 10,701 for 100 means a rate of
    // 107.01.
    EXPECT_NE(convert.out.find("Japanese Yen\t10,701.  \n"), std::string::npos) << convert.out;
    // The folder was empty before, so this file shows that the run wrote its settings where
    // TAZU_WINDIR points.
    EXPECT_TRUE(fs::exists(windir + "/moneta.ini"));
    const Outcome help = RunProgram(moneta, {"--help"}, env);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--report FILE.pdf"), std::string::npos);
}

// The download of the update is a library of the private folder: the installed
// program finds it there and fetches the rates from a web address.
TEST_F(InstalledProgram, InstalledMonetaDownloadsTheRatesFromAWebAddress) {
    moneta_test::HttpTestServer server;
    server.route("/daily.xml", moneta_test::HttpRoute{
                                   200, QByteArray::fromStdString(moneta_test::SampleRatesText()),
                                   "text/xml", "", false, 0, 64});
    std::string windir = (*prefix_ / "download-windir").string();
    fs::create_directories(windir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAZU_WINDIR", QString::fromStdString(windir));
    env.remove("LD_LIBRARY_PATH");
    // A proxy set in the caller's environment would get the request instead of the server in this
    // test.
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(proxy);
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    // The server answers on this test's event loop while the program runs.
    QProcess process;
    process.setProcessEnvironment(env);
    // RunProgram does not fit here: its wait would hold up this thread, and the server could not
    // answer the program it is waiting for.
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that fails to start sends no finished signal, so without this the loop would run
    // until the timer ends it.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    process.start(QString::fromStdString(moneta),
                  {"--update", "--source", QString::fromLatin1(server.url("/daily.xml"))});
    loop.exec();
    // Still running here means that the timer ended the loop; the program is stopped before the
    // test reports it.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        FAIL() << "moneta did not end";
    }
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << err;
    // The old figure is the program's starting rate in a new folder, the new one comes from the
    // sample rates the server sent.
    EXPECT_NE(
        process.readAllStandardOutput().toStdString().find("British Pounds - from 0.65 to 0.8218"),
        std::string::npos);
    // One update must fetch the address once, with no second request for the same data.
    EXPECT_EQ(server.requests(), 1);
}

// The installed control finds the host in libexec/moneta (it is on no PATH and
// not beside moneta), and the host finds the plug-ins in the private library
// folder: an update over modemsim's CompuServe runs through all of them.
TEST_F(InstalledProgram, InstalledUpdateStartsTheHostFromItsHelperFolder) {
    const std::string tazu = At(std::string(MONETA_INSTALL_HELPER_DIR) + "/tazu").string();
    if (!fs::exists(tazu) ||
        !fs::exists(At(std::string(MONETA_INSTALL_PRIVATE_LIBDIR) + "/plugins/libcis.so")))
        GTEST_SKIP() << "the host program or the plug-ins are not built in this tree";
    // Comes first, so that the settings saved below go into the scratch folders and not into the
    // user's.
    ScratchSettingsDirs dirs("installed-update");
    ASSERT_TRUE(dirs.ok());
    moneta::CurrencyBook book;
    moneta::StartUp(book);
    moneta::ComSettings com;
    com.userId = "70000,100";
    com.phoneNumber = "5551234";
    com.rememberPassword = true;
    com.password = "Zq7-s3cret";
    // The password is saved scrambled with the key kept for this state directory; moneta has to
    // get the same key to read it back.
    const std::optional<std::string> key = moneta::InstallationScrambleKey(StateDirectory());
    ASSERT_TRUE(key);
    ASSERT_TRUE(moneta::SaveComSettings(com, book.file, *key));
    moneta_test::ServiceLineOptions options;
    // The line expects the same user and password as were saved, so the update can log in only if
    // both came through the settings intact.
    options.user = com.userId;
    options.password = com.password;
    options.quotes = {"XRBP 155.00"};
    moneta_test::ServiceLine line(options);
    ASSERT_TRUE(line.ok()) << line.error();

    // Taken after the scratch folders and the line are set up, so that what they put into the
    // environment reaches moneta and the host it starts.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TAZU_PLUGIN_DIR");
    env.remove("LD_LIBRARY_PATH");
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    // One currency and a dry run keep the check to the connection itself; the output must still
    // name the pound that the line quotes.
    const Outcome update =
        RunProgram(moneta, {"--update", "--currencies", "1", "--dry-run", "--timeout", "5"}, env);
    EXPECT_EQ(update.exitCode, 0) << update.err;
    EXPECT_NE(update.out.find("British Pounds"), std::string::npos) << update.out;
}

// moneta-dev as a third party uses it: the compiler flags from pkg-config
// alone, a plug-in built from them that loads and runs; and the same headers
// through the CMake package.
TEST_F(InstalledProgram, PluginBuildsAgainstTheInstalledKitThroughPkgConfig) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points pkg-config at the installed description, so the flags are those a user of this prefix
    // would get.
    env.insert(
        "PKG_CONFIG_PATH",
        QString::fromStdString(At(std::string(MONETA_INSTALL_DATADIR) + "/pkgconfig").string()));
    env.remove("PKG_CONFIG_LIBDIR");
    const Outcome flags = RunProgram("pkg-config", {"--cflags", "moneta-plugin"}, env);
    ASSERT_EQ(flags.exitCode, 0) << flags.err;
    const fs::path headers = At(std::string(MONETA_INSTALL_INCLUDEDIR) + "/moneta");
    EXPECT_NE(flags.out.find("-I" + headers.string()), std::string::npos) << flags.out;

    const fs::path plugin = *prefix_ / "kit" / "libkitplugin.so";
    fs::create_directories(plugin.parent_path());
    // The flags come as one line of text and are split at white space into separate arguments, as
    // a shell would do.
    QStringList compile =
        QString::fromStdString(flags.out).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // With -Wall and -Werror a mere warning from the installed header fails the build. Hidden
    // visibility means that Login can be found below only if it is exported explicitly.
    compile << "-std=c11"
            << "-Wall"
            << "-Werror"
            << "-fPIC"
            << "-shared"
            << "-fvisibility=hidden"
            << "-o" << QString::fromStdString(plugin.string()) << MONETA_PLUGIN_SAMPLE;
    const Outcome built = RunProgram(MONETA_C_COMPILER, compile, env);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    // RTLD_NOW resolves the functions at once, so one that is missing shows up here and not at the
    // first call.
    void* library = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto login = reinterpret_cast<uint16_t (*)(tagTAZU*)>(dlsym(library, "Login"));
    ASSERT_NE(login, nullptr);
    // Starts zeroed, so the 42 below can only have been written by the plug-in.
    tagTAZU tazu{};
    EXPECT_EQ(login(&tazu), 1);
    EXPECT_EQ(tazu.lUserError, 42);  // the plug-in's own helper answered
    // The code behind login is gone after this, so the call has to come before it.
    dlclose(library);
}

TEST_F(InstalledProgram, PluginBuildsAgainstTheInstalledKitThroughCMake) {
    const fs::path project = *prefix_ / "cmake-kit";
    fs::create_directories(project);
    // The same sample source as in the pkg-config test, so the two differ only in how they find
    // the headers.
    fs::copy_file(MONETA_PLUGIN_SAMPLE, project / "plugin.c", fs::copy_options::overwrite_existing);
    // A project as small as a plug-in author could write: the include folder is not named, so it
    // has to come from the imported target Moneta::plugin.
    std::ofstream(project / "CMakeLists.txt")
        << "cmake_minimum_required(VERSION 3.20)\nproject(KitPlugin C)\n"
           "find_package(MonetaPlugin 1.0 REQUIRED)\n"
           "add_library(kitplugin MODULE plugin.c)\n"
           "target_link_libraries(kitplugin PRIVATE Moneta::plugin)\n";
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString source = QString::fromStdString(project.string());
    const QString build = QString::fromStdString((project / "build").string());
    // The prefix is passed as a search path, which leads find_package to the installed package
    // file. Configuring fails if that file is missing or its version does not satisfy 1.0.
    const Outcome configured =
        RunProgram(MONETA_CMAKE_COMMAND,
                   {"-S", source, "-B", build,
                    "-DCMAKE_PREFIX_PATH=" + QString::fromStdString(prefix_->string())},
                   env);
    ASSERT_EQ(configured.exitCode, 0) << configured.out << configured.err;
    const Outcome built = RunProgram(MONETA_CMAKE_COMMAND, {"--build", build}, env);
    EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
}

}  // namespace
