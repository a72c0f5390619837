// SPDX-License-Identifier: GPL-3.0-or-later
// What the session trusts: which directory every process of the user agrees on,
// and that nothing another user planted (a directory, a table file, a socket) or
// a connection of another user is taken for the user's own.
//
// The tests that need a second user run as the superuser, giving files to the
// unprivileged user 65534 or dropping to it in a forked child; elsewhere they skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session.h"
#include "platform/window.h"
#include "platform/window_frame.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;
constexpr int kProbeMs = 10000;

struct ProbeRun {
    int exitCode = -1;
    std::string out;  // first line
    std::string err;
};

struct EnvChange {
    const char* name;
    std::string value;  // empty: unset
};

ProbeRun RunProbe(const QStringList& args, const std::vector<EnvChange>& env) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const EnvChange& change : env) {
        if (change.value.empty()) {
            environment.remove(change.name);
        } else {
            environment.insert(change.name, QString::fromStdString(change.value));
        }
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QString::fromStdString(BuiltBinary("platform_session_probe")), args);
    ProbeRun run;
    if (!probe.waitForFinished(kProbeMs)) return run;
    run.exitCode = probe.exitCode();
    run.out = probe.readAllStandardOutput().trimmed().toStdString();
    run.err = probe.readAllStandardError().toStdString();
    return run;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool IsSuperuser() {
    return geteuid() == 0;
}

// A private scratch directory of the test's own.
class SessionTrust : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/trust-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    /// The environment of a process without a runtime directory or override.
    std::vector<EnvChange> withoutRuntime() const {
        return {{"TAZU_SESSION_DIR", ""}, {"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", cache()}};
    }
    std::vector<EnvChange> withRuntime(const std::string& runtime) const {
        return {
            {"TAZU_SESSION_DIR", ""}, {"XDG_RUNTIME_DIR", runtime}, {"XDG_CACHE_HOME", cache()}};
    }
    std::string cache() const { return root + "/cache"; }
    std::string fallbackPrefix() const { return cache() + "/tazu/"; }

    std::string root;
};

TEST_F(SessionTrust, ProcessesWithoutARuntimeDirectoryAgreeOnOnePrivateDirectory) {
    std::vector<std::string> chosen;
    for (int i = 0; i < 3; ++i) {
        ProbeRun run = RunProbe({"dir"}, withoutRuntime());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        chosen.push_back(run.out);
    }
    EXPECT_EQ(chosen[0].rfind(fallbackPrefix(), 0), 0u) << chosen[0];
    EXPECT_EQ(chosen[1], chosen[0]);
    EXPECT_EQ(chosen[2], chosen[0]);
    EXPECT_EQ(ModeOf(chosen[0]), 0700u);
    EXPECT_TRUE(fs::is_directory(chosen[0]));
}

// A runtime session directory that someone else could have filled is refused,
// not tightened and trusted; every process skips it alike.
TEST_F(SessionTrust, UntrustworthySessionDirectoryIsRefusedByEveryProcess) {
    struct Case {
        const char* name;
        bool needsSuperuser;
        void (*plant)(const std::string& runtime, const std::string& root);
    } cases[] = {
        {"writable by others", false,
         [](const std::string& runtime, const std::string&) {
             fs::create_directory(runtime + "/tazu");
             chmod((runtime + "/tazu").c_str(), 0777);
             Spill(runtime + "/tazu/handles.names", "planted");
         }},
        {"a link to a directory", false,
         [](const std::string& runtime, const std::string& root) {
             fs::create_directory(root + "/elsewhere");
             chmod((root + "/elsewhere").c_str(), 0700);
             fs::create_directory_symlink(root + "/elsewhere", runtime + "/tazu");
         }},
        {"a plain file", false,
         [](const std::string& runtime, const std::string&) { Spill(runtime + "/tazu", "x"); }},
        {"owned by another user", true,
         [](const std::string& runtime, const std::string&) {
             fs::create_directory(runtime + "/tazu");
             chmod((runtime + "/tazu").c_str(), 0700);
             (void)!chown((runtime + "/tazu").c_str(), kOtherUser, kOtherUser);
         }},
        {"in a directory open to others", false,
         [](const std::string& runtime, const std::string&) {
             chmod(runtime.c_str(), 01777);  // as /tmp
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && !IsSuperuser()) continue;  // no second user to give it to
        const std::string runtime = root + "/run-" + std::to_string(&c - cases);
        fs::create_directory(runtime);
        chmod(runtime.c_str(), 0700);
        c.plant(runtime, root);
        const std::string plantedBefore = Slurp(runtime + "/tazu/handles.names");
        const mode_t modeBefore = ModeOf(runtime + "/tazu");
        for (int i = 0; i < 2; ++i) {
            ProbeRun run = RunProbe({"dir"}, withRuntime(runtime));
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.out.rfind(fallbackPrefix(), 0), 0u) << run.out;
            EXPECT_NE(run.err.find("refused"), std::string::npos) << run.err;
        }
        EXPECT_EQ(ModeOf(runtime + "/tazu"), modeBefore);  // not tightened into use
        EXPECT_EQ(Slurp(runtime + "/tazu/handles.names"), plantedBefore);
        std::error_code ignored;
        fs::remove_all(root + "/elsewhere", ignored);
    }
}

TEST_F(SessionTrust, OwnDirectoryOthersCouldOnlyReadIsTightenedAndUsed) {
    const std::string runtime = root + "/run";
    fs::create_directory(runtime);
    chmod(runtime.c_str(), 0700);
    fs::create_directory(runtime + "/tazu");
    chmod((runtime + "/tazu").c_str(), 0755);
    ProbeRun run = RunProbe({"dir"}, withRuntime(runtime));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, runtime + "/tazu");
    EXPECT_EQ(ModeOf(runtime + "/tazu"), 0700u);
}

// A table file in the session directory that is not the user's own file with one
// name is never opened for writing: the file it leads to stays as it was.
TEST_F(SessionTrust, PlantedTableFileIsRefused) {
    struct Case {
        const char* name;
        bool needsSuperuser;
        void (*plant)(const std::string& table, const std::string& victim);
    } cases[] = {
        {"link to a file of the user", false,
         [](const std::string& table, const std::string& victim) {
             fs::create_symlink(victim, table);
         }},
        {"second name of a file of the user", false,
         [](const std::string& table, const std::string& victim) {
             fs::create_hard_link(victim, table);
         }},
        {"file of another user", true,
         [](const std::string& table, const std::string&) {
             Spill(table, "");
             chmod(table.c_str(), 0600);
             (void)!chown(table.c_str(), kOtherUser, kOtherUser);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsSuperuser && !IsSuperuser()) continue;
        const std::string session = root + "/session-" + std::to_string(&c - cases);
        fs::create_directory(session);
        chmod(session.c_str(), 0700);
        const std::string victim = root + "/victim-" + std::to_string(&c - cases);
        Spill(victim, "precious");
        chmod(victim.c_str(), 0600);
        c.plant(session + "/planted.names", victim);
        ProbeRun run = RunProbe({"claim", "planted"}, {{"TAZU_SESSION_DIR", session}});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "0");
        EXPECT_EQ(Slurp(victim), "precious");
        EXPECT_NE(run.err.find("refusing"), std::string::npos) << run.err;
    }
    // The same directory without anything planted works.
    const std::string session = root + "/session-clean";
    fs::create_directory(session);
    chmod(session.c_str(), 0700);
    ProbeRun run = RunProbe({"claim", "planted"}, {{"TAZU_SESSION_DIR", session}});
    EXPECT_NE(run.out, "0") << run.err;
}

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int servedForOthers = 0;
constexpr UINT kForged = WM_USER + 77;

LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kForged) {
        ++servedForOthers;
        return 4242;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Frames as the transport sends them, for a test that speaks to it as a stranger would.
using plat::wire::Frame;
using plat::wire::Kind;

/// Runs this process's loops until child ends (bounded); its exit code, -1 on time-out.
int ServeUntilChildEnds(pid_t child) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < DWORD(kProbeMs)) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        WaitMessageTimeout(20);
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// A process of another user that reaches our socket (here: with the superuser's
// file rights but another user's identity) is shut out before a frame is served.
TEST_F(SessionTrust, ConnectionFromAnotherUserIsRefused) {
    if (!IsSuperuser()) GTEST_SKIP() << "needs the superuser to act as a second user";
    ASSERT_TRUE(RegisterClass("TrustCounting", CountingProc, 0) || true);
    HWND local = CreateWindow("TrustCounting", "counting");
    ASSERT_NE(local, 0);
    const std::string socketPath = SessionDirectory() + "/" + std::to_string(getpid()) + ".sock";
    ASSERT_EQ(ModeOf(socketPath) & 0777, 0600u);
    servedForOthers = 0;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another user's identity for the credentials, the superuser's for reaching the file.
        if (seteuid(kOtherUser) != 0) _exit(10);
        setfsuid(0);
        int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(11);
        Frame frame{Kind::Send};
        frame.hwnd = local;
        frame.msg = kForged;
        frame.seq = 1;
        (void)!send(fd, &frame, sizeof frame, MSG_NOSIGNAL);
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 3000) <= 0) _exit(12);  // neither answered nor shut out
        Frame reply{};
        ssize_t got = recv(fd, &reply, sizeof reply, 0);
        _exit(got == ssize_t(sizeof reply) && reply.kind == Kind::Reply ? 1 : 0);
    }
    EXPECT_EQ(ServeUntilChildEnds(child), 0) << "the other user's send was answered";
    EXPECT_EQ(servedForOthers, 0);
    DestroyWindow(local);
}

// A socket at the name of one of our peers that another user's process listens on
// is never sent to: neither when the socket file is theirs nor when it is ours.
TEST_F(SessionTrust, SocketAnotherUserPlantedIsNeverSentTo) {
    if (!IsSuperuser()) GTEST_SKIP() << "needs the superuser to act as a second user";
    for (bool ownFile : {false, true}) {
        SCOPED_TRACE(ownFile ? "socket file given to us" : "socket file of the other user");
        chmod(root.c_str(), 0711);  // the other user may pass through to a directory of its own
        const std::string open = root + "/open-" + std::to_string(ownFile);
        fs::create_directory(open);
        (void)!chown(open.c_str(), kOtherUser, kOtherUser);
        int handle[2];
        int go[2];
        ASSERT_EQ(pipe(handle), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Claims a window handle while it still may, then becomes the other user.
            uint16_t hwnd = ClaimSessionName("handles");
            if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(10);
            int listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::string path = open + "/forged.sock";
            std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
            if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                listen(listener, 4) != 0)
                _exit(11);
            (void)!write(handle[1], &hwnd, sizeof hwnd);
            char ignored;
            (void)!read(go[0], &ignored, 1);
            // Answers whatever arrives with a forged reply.
            for (;;) {
                int fd = accept(listener, nullptr, nullptr);
                if (fd < 0) _exit(0);
                Frame frame{};
                while (recv(fd, &frame, sizeof frame, 0) == ssize_t(sizeof frame)) {
                    frame.kind = Kind::Reply;
                    frame.value = 4242;
                    (void)!send(fd, &frame, sizeof frame, MSG_NOSIGNAL);
                }
                close(fd);
            }
        }
        close(handle[1]);
        close(go[0]);
        uint16_t hwnd = 0;
        ASSERT_EQ(read(handle[0], &hwnd, sizeof hwnd), ssize_t(sizeof hwnd));
        ASSERT_NE(hwnd, 0);
        const std::string planted = SessionDirectory() + "/" + std::to_string(child) + ".sock";
        ASSERT_EQ(rename((open + "/forged.sock").c_str(), planted.c_str()), 0);
        if (ownFile) {
            ASSERT_EQ(chown(planted.c_str(), geteuid(), getegid()), 0);
        }
        ASSERT_EQ(write(go[1], "g", 1), 1);
        EXPECT_EQ(SendMessage(HWND(hwnd), WM_USER, 0, 0), 0);
        EXPECT_FALSE(PostMessage(HWND(hwnd), WM_USER, 0, 0));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        unlink(planted.c_str());
        ReleaseSessionName("handles", hwnd);
        close(handle[0]);
        close(go[1]);
    }
}

}  // namespace
