// SPDX-License-Identifier: GPL-3.0-or-later
// Measures what a property query costs across two processes: the client builds a
// transaction record in its request heap and sends WM_SVRREQUEST/SVRREQ_GETPROP to
// a server window in a second process, which locks, reads and frees the record
// and answers through the staged reply. The same two processes also echo 8 bytes
// over a plain Unix-domain socket, the floor any transport between them has.
// Samples of both alternate in rounds; the last line gives the medians:
//   round trip: A us, socket echo: B us, ratio: R
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/reply.h"
#include "engine/transaction.h"
#include "heap/imem.h"
#include "include/tazu.h"
#include "platform/types.h"
#include "platform/window.h"

extern char** environ;

namespace {

constexpr int kChildFd = 3;                          // the server's end of the echo socket
constexpr int kRounds = 50;                          // alternating rounds of both measurements
constexpr int kPerRound = 200;                       // samples of each kind per round
constexpr int kWarmUp = 500;                         // untimed round trips first
constexpr uint16_t kProbeProp = TAZU_PROP_BAUDRATE;  // the property the server answers
constexpr int32_t kProbeValue = 0x01020304;
constexpr int kHandshakeTimeoutMs = 10000;

using Clock = std::chrono::steady_clock;

bool WriteAll(int fd, const void* data, size_t size) {
    auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t done = write(fd, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= size_t(done);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t done = read(fd, bytes, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= size_t(done);
    }
    return true;
}

// ---- The server process ----

tagTAZU serverState{};

LRESULT ServerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_SVRREQUEST) return DefWindowProc(hwnd, msg, wParam, lParam);
    const uint32_t lp = uint32_t(lParam);
    switch (wParam) {
        case SVRREQ_REGISTER:
            serverState.hCli = LOWORD(lp);
            return 0;
        case SVRREQ_SHUTDOWN:
            PostQuitMessage(0);
            return 0;
        case SVRREQ_GETPROP: {
            uint16_t wProp = 0;
            {
                ServedRequest request(lp);  // as the dispatcher serves a query
                if (!request.record()) return 0;
                wProp = request.record()->wProp;
                FreeTx(lp);
            }
            ClearReply();
            if (wProp == kProbeProp)
                ReturnLong(serverState.hCli, kProbeValue);
            else
                ReturnErr(serverState.hCli);
            return LRESULT(int32_t(StagedReply()));
        }
        default:
            return 0;
    }
}

void EchoUntilClosed(int fd) {
    char frame[sizeof(tagTAZUTX)];
    while (ReadAll(fd, frame, sizeof frame) && WriteAll(fd, frame, sizeof frame)) {
    }
}

int Serve(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    uint16_t wMem = 0, wHeap = 0;
    if (!IMEMINITHEAP(&wMem, &wHeap, 16384)) return 2;
    serverState.wMem = wMem;
    serverState.wHeap = wHeap;
    if (!RegisterClass("BENCHSERVER", ServerProc, 0)) return 3;
    const HWND hwnd = CreateWindow("BENCHSERVER", "bench server");
    if (!hwnd || !WriteAll(kChildFd, &hwnd, sizeof hwnd)) return 4;
    std::thread echo(EchoUntilClosed, kChildFd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    shutdown(kChildFd, SHUT_RDWR);
    echo.join();
    return 0;
}

// ---- The client process ----

struct Server {
    pid_t pid = -1;
    int fd = -1;
    HWND hwnd = 0;
};

/// Starts this program again as the server, with its end of the echo socket.
bool StartServer(Server* server) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kChildFd);  // dup2 drops CLOEXEC
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    char* args[] = {const_cast<char*>(self.c_str()), const_cast<char*>("--serve"), nullptr};
    const int failed = posix_spawn(&server->pid, self.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    server->fd = ends[0];
    if (failed) return false;
    pollfd ready{server->fd, POLLIN, 0};
    return poll(&ready, 1, kHandshakeTimeoutMs) == 1 &&
           ReadAll(server->fd, &server->hwnd, sizeof server->hwnd) && server->hwnd != 0;
}

uint32_t NewRecord(uint16_t wHeap) {
    uint16_t handle = 0;
    if (!IMEMALLOC(wHeap, &handle, sizeof(tagTAZUTX))) return 0;
    const uint32_t lp = MAKELONG(handle, wHeap);
    auto* lpTx = static_cast<tagTAZUTX*>(IMEMRESOLVE(lp));
    lpTx->wProp = kProbeProp;
    lpTx->lData = 0;
    return lp;
}

bool RoundTrip(const Server& server, uint16_t wHeap) {
    const uint32_t lp = NewRecord(wHeap);
    return lp && SendMessage(server.hwnd, WM_SVRREQUEST, SVRREQ_GETPROP, LPARAM(int32_t(lp))) ==
                     kProbeValue;
}

bool Echo(const Server& server) {
    tagTAZUTX frame{0, kProbeProp, 0};
    return WriteAll(server.fd, &frame, sizeof frame) && ReadAll(server.fd, &frame, sizeof frame);
}

double MedianMicros(std::vector<double> samples) {
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2];
}

template <typename Step>
bool Sample(std::vector<double>* samples, Step step) {
    for (int i = 0; i < kPerRound; ++i) {
        const auto start = Clock::now();
        if (!step()) return false;
        samples->push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return true;
}

/// Registers the client and waits (serving messages) until the server answers.
bool Handshake(const Server& server, HWND client, uint16_t wHeap) {
    PostMessage(server.hwnd, WM_SVRREQUEST, SVRREQ_REGISTER, LPARAM(client));
    const DWORD start = GetTickCount();
    while (!RoundTrip(server, wHeap)) {
        if (GetTickCount() - start > DWORD(kHandshakeTimeoutMs)) return false;
        WaitMessageTimeout(10);
    }
    return true;
}

int Measure(int argc, char** argv) {
    // A private session, so the figures never depend on other programs' windows.
    // The session directory lies inside a private parent: one directly in the
    // shared temporary directory would be refused.
    std::string dir = (std::filesystem::temp_directory_path() / "tazu-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    const std::string session = dir + "/session";
    if (mkdir(session.c_str(), 0700) != 0) return 1;
    setenv("TAZU_SESSION_DIR", session.c_str(), 1);
    QCoreApplication app(argc, argv);

    int status = 1;
    Server server;
    uint16_t wMem = 0, wHeap = 0;
    std::vector<double> trips, echoes;
    if (!StartServer(&server)) {
        std::fprintf(stderr, "protocol_roundtrip: the server process did not start\n");
    } else if (!RegisterClass("BENCHCLIENT", DefWindowProc, 0) ||
               !IMEMINITHEAP(&wMem, &wHeap, 16384)) {
        std::fprintf(stderr, "protocol_roundtrip: no client window or request heap\n");
    } else if (HWND client = CreateWindow("BENCHCLIENT", "bench client");
               !Handshake(server, client, wHeap)) {
        std::fprintf(stderr, "protocol_roundtrip: the server does not answer\n");
    } else {
        bool ok = true;
        for (int i = 0; i < kWarmUp && ok; ++i) ok = RoundTrip(server, wHeap) && Echo(server);
        for (int round = 0; round < kRounds && ok; ++round)
            ok = Sample(&trips, [&] { return RoundTrip(server, wHeap); }) &&
                 Sample(&echoes, [&] { return Echo(server); });
        if (!ok)
            std::fprintf(stderr, "protocol_roundtrip: a round trip failed\n");
        else if (IMemFreeSpace(wHeap) == 0)
            std::fprintf(stderr, "protocol_roundtrip: heap lost\n");
        else
            status = 0;
        PostMessage(server.hwnd, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
    }
    if (server.fd >= 0) shutdown(server.fd, SHUT_WR);
    if (server.pid > 0) waitpid(server.pid, nullptr, 0);
    if (wMem) IMEMKILLHEAP(wMem);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    if (status != 0) return status;

    const double trip = MedianMicros(trips), echo = MedianMicros(echoes);
    std::printf("samples: %zu round trips, %zu echoes\n", trips.size(), echoes.size());
    std::printf("round trip: %.1f us, socket echo: %.1f us, ratio: %.2f\n", trip, echo,
                trip / echo);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--serve") == 0) return Serve(argc, argv);
    return Measure(argc, argv);
}
