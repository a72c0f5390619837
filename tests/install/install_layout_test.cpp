// cmake --install to a temporary prefix lays out the desktop program, and the
// installed program runs from there, finding what it needs relative to itself.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/http_test_server.h"
#include "tests/support/sample_rates.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Outcome RunProgram(const std::string& program, const QStringList& args,
                   const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString(program), args);
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

class InstalledProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "moneta-prefix-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        prefix_ = new fs::path(pattern);
        const Outcome install = RunProgram(
            MONETA_CMAKE_COMMAND,
            {"--install", MONETA_BUILD_DIR, "--prefix", QString::fromStdString(prefix_->string())},
            QProcessEnvironment::systemEnvironment());
        installed_ = install.exitCode == 0;
        installLog_ = new std::string(install.out + install.err);
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(*prefix_, ignored);
        delete prefix_;
        delete installLog_;
    }
    void SetUp() override { ASSERT_TRUE(installed_) << *installLog_; }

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
        if (fs::exists(fs::path(MONETA_BUILD_DIR) / "bin/plugins" / plugin)) {
            EXPECT_TRUE(fs::is_regular_file(At(lib + "/plugins/" + plugin))) << plugin;
        }
    }
    EXPECT_FALSE(fs::exists(At(lib + "/plugins/libtestplug.so"))) << "a test plug-in came along";
    const fs::path headers = At(std::string(MONETA_INSTALL_INCLUDEDIR) + "/moneta");
    ASSERT_TRUE(fs::is_regular_file(headers / "tazu.h"));
    // A plug-in's source compiles against the installed folder alone.
    const fs::path source = *prefix_ / "plugin.c";
    std::ofstream(source) << "#define TAZU_DECLARE_PLUGIN_ENTRIES\n#include \"tazu.h\"\n"
                             "uint16_t Login(tagTAZU* lpTazu) { return lpTazu != 0; }\n";
    const Outcome compiled =
        RunProgram(MONETA_C_COMPILER,
                   {"-std=c11", "-fsyntax-only", "-I", QString::fromStdString(headers.string()),
                    QString::fromStdString(source.string())},
                   QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
}

TEST_F(InstalledProgram, LaysOutTheFreedesktopFolders) {
    const std::string bin = MONETA_INSTALL_BINDIR;
    const std::string lib = MONETA_INSTALL_PRIVATE_LIBDIR;
    const std::string data = MONETA_INSTALL_DATADIR;
    for (const std::string& file :
         {bin + "/moneta", lib + "/libmoneta_window.so", lib + "/libmoneta_update.so",
          lib + "/libmoneta_download.so",
          lib + "/libtazuplat.so",
          std::string(MONETA_INSTALL_MANDIR) + "/man1/moneta.1",
          data + "/applications/moneta.desktop",
          data + "/icons/hicolor/scalable/apps/moneta.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(At(file))) << file;
    }
    EXPECT_TRUE(fs::is_directory(At(lib + "/plugins")));
    EXPECT_TRUE(fs::is_directory(At(data + "/moneta/help")));
    // What the build made besides moneta comes along.
    if (fs::exists(fs::path(MONETA_BUILD_DIR) / "bin/tazu")) {
        EXPECT_TRUE(fs::is_regular_file(At(bin + "/tazu")));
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
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (!entry.is_regular_file()) continue;
        ++pages;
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
    EXPECT_NE(text.find("\nExec=moneta\n"), std::string::npos);
    EXPECT_NE(text.find("\nIcon=moneta\n"), std::string::npos);
    EXPECT_NE(text.find("\nType=Application\n"), std::string::npos);
}

TEST_F(InstalledProgram, DailyUpdateUnitsNameTheInstalledProgramAndAreNotEnabled) {
    const fs::path units = At(std::string(MONETA_INSTALL_LIBDIR) + "/systemd/user");
    std::ifstream service(units / "moneta-update.service");
    std::string text((std::istreambuf_iterator<char>(service)), std::istreambuf_iterator<char>());
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    EXPECT_NE(text.find("\nExecStart=" + moneta + " --update --source ecb\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nType=oneshot\n"), std::string::npos);
    std::ifstream timer(units / "moneta-update.timer");
    std::string timerText((std::istreambuf_iterator<char>(timer)), std::istreambuf_iterator<char>());
    EXPECT_NE(timerText.find("\nOnCalendar="), std::string::npos);
    EXPECT_NE(timerText.find("\nWantedBy=timers.target\n"), std::string::npos);
    // Installed, not enabled: nothing links the timer into timers.target.
    EXPECT_FALSE(fs::exists(units / "timers.target.wants"));
}

TEST_F(InstalledProgram, InstalledMonetaConvertsFromWhereItIs) {
    std::string windir = (*prefix_ / "windir").string();
    fs::create_directories(windir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAZU_WINDIR", QString::fromStdString(windir));
    env.remove("TAZU_PLUGIN_DIR");
    env.remove("LD_LIBRARY_PATH");
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    const Outcome convert = RunProgram(moneta, {"--convert", "100"}, env);
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    EXPECT_NE(convert.out.find("Japanese Yen\t10,701.  \n"), std::string::npos) << convert.out;
    EXPECT_TRUE(fs::exists(windir + "/moneta.ini"));
    const Outcome help = RunProgram(moneta, {"--help"}, env);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--report FILE.pdf"), std::string::npos);
}

// The download of the update is a library of the private folder: the installed
// program finds it there and fetches the rates from a web address.
TEST_F(InstalledProgram, InstalledMonetaDownloadsTheRatesFromAWebAddress) {
    moneta_test::HttpTestServer server;
    server.route("/daily.xml",
                 moneta_test::HttpRoute{200, QByteArray::fromStdString(moneta_test::SampleRatesText()),
                                        "text/xml", "", false, 0, 64});
    std::string windir = (*prefix_ / "download-windir").string();
    fs::create_directories(windir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAZU_WINDIR", QString::fromStdString(windir));
    env.remove("LD_LIBRARY_PATH");
    for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) env.remove(proxy);
    const std::string moneta = At(std::string(MONETA_INSTALL_BINDIR) + "/moneta").string();
    // The server answers on this test's event loop while the program runs.
    QProcess process;
    process.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    process.start(QString::fromStdString(moneta),
                  {"--update", "--source", QString::fromLatin1(server.url("/daily.xml"))});
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        FAIL() << "moneta did not end";
    }
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << err;
    EXPECT_NE(process.readAllStandardOutput().toStdString().find("British Pounds - from 0.65 to 0.8218"),
              std::string::npos);
    EXPECT_EQ(server.requests(), 1);
}

}  // namespace
