// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs by their old command lines, and the start-up handshake.
//
// A program of ours (one beside the running program) is started with
// TAZU_STARTUP=<parent pid>:<token> and TAZU_SHOW_COMMAND in its environment.
// When its platform first shows a top-level window it makes that window the
// session's active window and sends the parent a Started frame naming it;
// the parent serves its sockets until then. Desktop programs know nothing of
// this: starting them is all there is.
#include "platform/winexec.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "platform/ascii.h"
#include "platform/desktop_entry.h"
#include "platform/session.h"
#include "platform/windir.h"
#include "platform/window.h"
#include "platform/window_transport.h"
#include "platform/winexec_startup.h"

namespace plat {
namespace {

constexpr int kStartupTimeoutMs = 10000;
constexpr UINT kStarted = 33;
constexpr UINT kMissing = 2;
constexpr UINT kNotStarted = 11;
constexpr const char* kStartupVariable = "TAZU_STARTUP";
constexpr const char* kShowVariable = "TAZU_SHOW_COMMAND";

/// What this program was started with, read once before anything can start children.
struct StartupRequest {
    pid_t parent = 0;
    uint32_t token = 0;
    int showCommand = SW_SHOWNORMAL;
    bool pending = false;
};

StartupRequest ReadStartupRequest() {
    StartupRequest request;
    if (const char* show = std::getenv(kShowVariable)) {
        char* end = nullptr;
        long value = std::strtol(show, &end, 10);
        if (end != show && *end == 0 && value >= 0 && value <= 11) request.showCommand = int(value);
    }
    if (const char* startup = std::getenv(kStartupVariable)) {
        unsigned long parent = 0, token = 0;
        if (std::sscanf(startup, "%lu:%lu", &parent, &token) == 2 && parent > 0) {
            request.parent = pid_t(parent);
            request.token = uint32_t(token);
            request.pending = true;
        }
    }
    // Programs we start ourselves get their own values; nothing else may inherit these.
    unsetenv(kStartupVariable);
    unsetenv(kShowVariable);
    return request;
}

StartupRequest& Startup() {
    static StartupRequest request = ReadStartupRequest();
    return request;
}
[[maybe_unused]] const bool startupReadAtLoad = (Startup(), true);

/// Splits an old command line into words; double quotes group words with spaces.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

/// The bare program name of an old command word: no directory, no drive, no ".exe", lower case.
std::string OldProgramKey(const std::string& oldName) {
    std::string name = oldName;
    size_t cut = name.find_last_of("\\/:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    name = AsciiLowered(name);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::string ExecutableIn(const std::string& dir, const std::string& name) {
    std::string path = dir + "/" + name;
    QFileInfo info(QString::fromStdString(path));
    return info.isFile() && info.isExecutable() ? path : std::string();
}

std::string Beside(const std::string& name) {
    return ExecutableIn(ProgramDirectory(), name);
}

// Where the installed helper programs lie: not on PATH, beside the private
// library folder. Empty when the platform library's folder is unknown.
std::string HelperDirectory() {
    const std::string libraries = PlatformLibraryDirectory();
    if (libraries.empty()) return {};
    return QFileInfo(QString::fromStdString(libraries + "/" MONETA_HELPER_DIR_FROM_LIBDIR))
        .absoluteFilePath()
        .toStdString();
}

// A helper program of ours: beside the running program in the build tree,
// in the helper folder once installed.
std::string OurHelper(const std::string& name) {
    if (std::string beside = Beside(name); !beside.empty()) return beside;
    const std::string helpers = HelperDirectory();
    return helpers.empty() ? std::string() : ExecutableIn(helpers, name);
}

// Programs of the old Windows directory and what the desktop offers instead; the
// first one installed stands in.
struct Counterpart {
    const char* oldProgram;
    std::vector<const char*> candidates;
    const char* desktopCategory;  // the desktop's own choice when none is installed, or nullptr
};

const std::vector<Counterpart>& Counterparts() {
    static const std::vector<Counterpart> table = {
        {"notepad",
         {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma", "xed", "featherpad",
          "leafpad", "xdg-open"},
         nullptr},
        {"calc",
         {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator", "mate-calc",
          "xcalc"},
         "Calculator"},
        {"clipbrd", {"copyq", "diodon", "parcellite", "clipit", "xclipboard"}, nullptr},
        {"control",
         {"gnome-control-center", "systemsettings", "xfce4-settings-manager", "lxqt-config",
          "mate-control-center"},
         nullptr},
    };
    return table;
}

const Counterpart* FindCounterpart(const std::string& key) {
    for (const Counterpart& counterpart : Counterparts())
        if (key == counterpart.oldProgram) return &counterpart;
    return nullptr;
}

std::string FirstInstalled(const std::vector<const char*>& candidates) {
    for (const char* candidate : candidates) {
        QString found = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

bool IsOurs(const std::string& path) {
    const std::string dir = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    return dir == QFileInfo(QString::fromStdString(ProgramDirectory()))
                      .absoluteFilePath()
                      .toStdString() ||
           dir == HelperDirectory();
}

uint32_t FreshToken() {
    static std::mt19937 generator{std::random_device{}()};
    uint32_t token;
    do token = generator();
    while (token == 0);
    return token;
}

int OpenProcessHandle(qint64 pid) {
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    return -1;
#endif
}

bool ProcessExited(int processFd, qint64 pid) {
    if (processFd < 0) return !IsSessionProcessAlive(pid_t(pid));
    pollfd entry{processFd, POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

/// Serves the sockets until the started program reports its window, exits or runs out of time.
HWND AwaitStartedWindow(uint32_t token, qint64 pid) {
    int processFd = OpenProcessHandle(pid);  // readable once the program has exited
    HWND shown = 0;
    auto reported = [&] { return (shown = TakeStartedWindow(token)) != 0; };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartupTimeoutMs);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) break;
        // Without a process handle, look at the program now and then.
        int slice = int(processFd >= 0 ? left : std::min<int64_t>(left, 200));
        ServeUntil(reported, slice, processFd);
        if (shown) break;
        if (ProcessExited(processFd, pid)) {
            ServeUntil(reported, 0);  // a report sent just before it ended
            break;
        }
    }
    if (processFd >= 0) close(processFd);
    return shown;
}

}  // namespace

void NoteTopLevelShown(HWND hwnd) {
    StartupRequest& request = Startup();
    if (!request.pending) return;
    request.pending = false;
    SetActiveWindow(hwnd);
    RemoteStarted(request.parent, request.token, hwnd);
}

}  // namespace plat

using namespace plat;

namespace plat {
namespace {

/// The program of oldName and the words its desktop entry puts before the
/// command line's own arguments; empty when there is nothing to start.
std::vector<std::string> ResolveCommand(const std::string& oldName) {
    // A program the user picked on this system is named by its own path; it
    // needs no mapping and need not lie on PATH.
    if (!oldName.empty() && oldName[0] == '/') {
        QFileInfo given(QString::fromStdString(oldName));
        if (given.isFile() && given.isExecutable()) return {oldName};
    }
    std::string key = OldProgramKey(oldName);
    if (key.empty() || key == "." || key == "..") return {};
    auto single = [](std::string program) {
        return program.empty() ? std::vector<std::string>() : std::vector<std::string>{program};
    };
    if (key == "tazu") return single(OurHelper("tazu"));
    if (const Counterpart* counterpart = FindCounterpart(key)) {
        if (std::string installed = FirstInstalled(counterpart->candidates); !installed.empty())
            return {installed};
        if (!counterpart->desktopCategory) return {};
        return DesktopApplicationOf(counterpart->desktopCategory);
    }
    if (std::string beside = Beside(key); !beside.empty()) return {beside};
    return single(QStandardPaths::findExecutable(QString::fromStdString(key)).toStdString());
}

}  // namespace
}  // namespace plat

std::string ResolveProgram(const std::string& oldName) {
    std::vector<std::string> command = ResolveCommand(oldName);
    return command.empty() ? std::string() : command.front();
}

std::vector<std::string> CounterpartsLookedFor(const std::string& oldName) {
    std::vector<std::string> names;
    if (const Counterpart* counterpart = FindCounterpart(OldProgramKey(oldName)))
        for (const char* candidate : counterpart->candidates) names.push_back(candidate);
    return names;
}

pid_t GetStartingProcess() {
    return Startup().parent;
}

int GetStartupShowCommand() {
    return Startup().showCommand;
}

UINT WinExec(const char* cmdLine, int nCmdShow) {
    HWND started = 0;
    return WinExecWindow(cmdLine, nCmdShow, &started);
}

UINT WinExecWindow(const char* cmdLine, int nCmdShow, HWND* started) {
    if (started) *started = 0;
    std::vector<std::string> words = SplitCommandLine(cmdLine ? cmdLine : "");
    if (words.empty()) return kMissing;
    std::vector<std::string> command = ResolveCommand(words[0]);
    if (command.empty()) return kMissing;
    const std::string program = command.front();
    // xdg-open stands in for an editor only when there is a file to open.
    if (QFileInfo(QString::fromStdString(program)).fileName() == "xdg-open" && words.size() < 2)
        return kMissing;
    QStringList arguments;
    for (size_t i = 1; i < command.size(); ++i) arguments << QString::fromStdString(command[i]);
    for (size_t i = 1; i < words.size(); ++i) arguments << QString::fromStdString(words[i]);

    bool ours = IsOurs(program);
    uint32_t token = FreshToken();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kShowVariable, QString::number(nCmdShow));
    if (ours) {
        if (!EnsureTransport()) return kNotStarted;
        environment.insert(kStartupVariable, QStringLiteral("%1:%2").arg(getpid()).arg(token));
    }
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) return kNotStarted;
    if (!ours) return kStarted;

    HWND shown = AwaitStartedWindow(token, pid);
    if (shown == 0) return kNotStarted;
    SetActiveWindow(shown);
    if (started) *started = shown;
    return kStarted;
}
