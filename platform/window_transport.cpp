// SPDX-License-Identifier: GPL-3.0-or-later
// Frames between the processes of the session (see window_transport.h).
//
// What a frame does on arrival is in one table: posts are queued, sends and
// shows are served at once and answered on the connection they came in on,
// replies complete the send waiting for them, probes are answered at once.
//
// A send waits for its reply as long as the peer shows signs of life: while it
// waits it probes the peer, which answers from whatever loop it runs, so a peer
// busy serving a long request is waited for, and one that is stopped or stuck
// (silent for the whole bound, 30 seconds unless the process asks otherwise)
// counts as gone: the send answers 0 and its windows are gone for this process
// until it is heard from again. Sockets are non-blocking; what
// cannot be written at once waits in the connection's outbox, in order.
#include "platform/window_transport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/session.h"
#include "platform/window_frame.h"
#include "platform/window_queue.h"
#include "platform/window_registry.h"
#include "platform/window_timers.h"

namespace plat {
namespace {

using wire::Frame;
using wire::Kind;

struct Connection {
    int fd = -1;
    pid_t peer = 0;    // set for our outgoing connections
    pid_t remote = 0;  // the process at the other end (both directions)
    std::deque<Frame> outbox;
    QPointer<QSocketNotifier> readNotifier;
    QPointer<QSocketNotifier> writeNotifier;
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct PendingSend {
    ConnectionPtr connection;
    bool done = false;
    bool answered = false;  // a window procedure gave the result
    int32_t result = 0;
};

// The reply's mark that the window existed and its procedure answered.
constexpr uint8_t kAnsweredByWindow = 1;

int listenFd = -1;
std::string listenPath;
pid_t listenPid = 0;
QPointer<QSocketNotifier> listenNotifier;
std::map<int, ConnectionPtr> connections;
std::map<pid_t, ConnectionPtr> outgoing;
std::map<uint32_t, PendingSend> pendingSends;
std::map<uint32_t, HWND> startedWindows;
uint32_t nextSeq = 0;

constexpr DWORD kDefaultSendTimeoutMs = 30000;
DWORD sendTimeoutMs = kDefaultSendTimeoutMs;
std::map<pid_t, int64_t> lastHeard;  // when each peer last sent us any frame
std::set<pid_t> unresponsive;        // peers that let a send's bound pass in silence

std::string SocketPath(pid_t pid) {
    return SessionDirectory() + "/" + std::to_string(pid) + ".sock";
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void ServeConnection(const ConnectionPtr& connection);
void FlushOutbox(const ConnectionPtr& connection);
void AcceptPending();

// Takes its own reference: the caller's may be the one in the tables erased here.
void CloseConnection(ConnectionPtr connection) {
    if (connection->fd < 0) return;
    for (QSocketNotifier* notifier :
         {connection->readNotifier.data(), connection->writeNotifier.data()}) {
        if (!notifier) continue;
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    connections.erase(connection->fd);
    if (connection->peer != 0) {
        auto found = outgoing.find(connection->peer);
        if (found != outgoing.end() && found->second == connection) outgoing.erase(found);
    }
    close(connection->fd);
    connection->fd = -1;
    connection->outbox.clear();
    // A send waiting on a connection that went away answers 0.
    for (auto& [seq, pending] : pendingSends)
        if (pending.connection == connection) pending.done = true;
    WakeWaitingLoops();
}

// Notifiers need the Qt application; until it exists the loops poll the sockets themselves.
void AttachNotifiers(const ConnectionPtr& connection) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || connection->readNotifier) return;
    std::weak_ptr<Connection> weak = connection;
    connection->readNotifier = new QSocketNotifier(connection->fd, QSocketNotifier::Read, app);
    QObject::connect(connection->readNotifier, &QSocketNotifier::activated, [weak] {
        if (ConnectionPtr alive = weak.lock()) ServeConnection(alive);
    });
    connection->writeNotifier = new QSocketNotifier(connection->fd, QSocketNotifier::Write, app);
    connection->writeNotifier->setEnabled(false);
    QObject::connect(connection->writeNotifier, &QSocketNotifier::activated, [weak] {
        if (ConnectionPtr alive = weak.lock()) FlushOutbox(alive);
    });
}

void AttachListenNotifier() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || listenNotifier || listenFd < 0) return;
    listenNotifier = new QSocketNotifier(listenFd, QSocketNotifier::Read, app);
    QObject::connect(listenNotifier, &QSocketNotifier::activated, [] { AcceptPending(); });
}

ConnectionPtr AddConnection(int fd, pid_t peer) {
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->peer = peer;
    connections[fd] = connection;
    AttachNotifiers(connection);
    return connection;
}

// The process at the other end of a connection when it runs as this user; 0 for
// anybody else, whose connection must not carry a single frame.
pid_t OwnUsersPeer(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return 0;
    return peer.uid == geteuid() && peer.pid > 0 ? peer.pid : 0;
}

void AcceptPending() {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return;
        }
        pid_t remote = OwnUsersPeer(fd);
        if (remote == 0) {
            close(fd);
            continue;
        }
        AddConnection(fd, 0)->remote = remote;
    }
}

/// Writes what the outbox holds; FALSE when the connection broke.
bool WriteOutbox(const ConnectionPtr& connection) {
    while (!connection->outbox.empty()) {
        const Frame& frame = connection->outbox.front();
        ssize_t sent = send(connection->fd, &frame, sizeof frame, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent == ssize_t(sizeof frame)) {
            connection->outbox.pop_front();
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    return true;
}

void FlushOutbox(const ConnectionPtr& connection) {
    if (connection->fd < 0) return;
    if (!WriteOutbox(connection)) return CloseConnection(connection);
    if (connection->writeNotifier)
        connection->writeNotifier->setEnabled(!connection->outbox.empty());
}

/// Queues a frame behind whatever waits and writes as much as the socket takes.
bool Enqueue(const ConnectionPtr& connection, const Frame& frame) {
    if (connection->fd < 0) return false;
    connection->outbox.push_back(frame);
    FlushOutbox(connection);
    return connection->fd >= 0;
}

// Only a socket of this user, answered by a process of this user, is the process
// we mean: anything else at its name is somebody's attempt to read or answer our
// messages.
ConnectionPtr Connect(pid_t pid) {
    sockaddr_un address;
    const std::string path = SocketPath(pid);
    if (!FillAddress(path, address)) return nullptr;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != geteuid())
        return nullptr;
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 || OwnUsersPeer(fd) != pid) {
        close(fd);
        return nullptr;
    }
    int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    ConnectionPtr connection = AddConnection(fd, pid);
    connection->remote = pid;
    return connection;
}

ConnectionPtr ConnectionTo(pid_t pid) {
    auto found = outgoing.find(pid);
    if (found != outgoing.end() && found->second->fd >= 0) return found->second;
    ConnectionPtr connection = Connect(pid);
    if (connection) outgoing[pid] = connection;
    return connection;
}

/// Delivers a frame to pid over our connection, reconnecting once if the cached
/// one turned out to be dead (the peer restarted under the same pid).
ConnectionPtr Deliver(pid_t pid, const Frame& frame) {
    if (!EnsureTransport() || unresponsive.count(pid)) return nullptr;
    for (int attempt = 0; attempt < 2; ++attempt) {
        ConnectionPtr connection = ConnectionTo(pid);
        if (!connection) return nullptr;
        if (Enqueue(connection, frame)) return connection;
    }
    return nullptr;
}

void Answer(const ConnectionPtr& connection, const Frame& request, LRESULT result,
            bool byWindow = false) {
    Frame reply{Kind::Reply};
    reply.seq = request.seq;
    reply.value = int32_t(result);
    reply.reserved = byWindow ? kAnsweredByWindow : 0;
    Enqueue(connection, reply);
}

void OnPost(const ConnectionPtr&, const Frame& frame) {
    if (FindOwnWindow(frame.hwnd)) QueueMessage(frame.hwnd, frame.msg, frame.wParam, frame.value);
}

uint64_t sendsServed = 0;

void OnSend(const ConnectionPtr& connection, const Frame& frame) {
    const bool exists = FindOwnWindow(frame.hwnd) != nullptr;
    LRESULT result = CallWindowProcedure(frame.hwnd, frame.msg, frame.wParam, frame.value);
    Answer(connection, frame, result, exists);
    ++sendsServed;
    WakeWaitsAfterServedSend();
}

void OnReply(const ConnectionPtr&, const Frame& frame) {
    auto found = pendingSends.find(frame.seq);
    if (found == pendingSends.end()) return;
    found->second.done = true;
    found->second.answered = frame.reserved == kAnsweredByWindow;
    found->second.result = frame.value;
}

void OnShow(const ConnectionPtr& connection, const Frame& frame) {
    Answer(connection, frame, ShowOwnWindow(frame.hwnd, frame.value));
}

void OnStarted(const ConnectionPtr&, const Frame& frame) {
    startedWindows[uint32_t(frame.value)] = frame.hwnd;
    WakeWaitingLoops();
}

void OnProbe(const ConnectionPtr& connection, const Frame& frame) {
    Frame alive{Kind::Alive};
    alive.seq = frame.seq;
    Enqueue(connection, alive);
}

void OnAlive(const ConnectionPtr&, const Frame&) {}  // arriving was all it had to do

struct FrameHandler {
    Kind kind;
    void (*serve)(const ConnectionPtr&, const Frame&);
};
constexpr FrameHandler kHandlers[] = {
    {Kind::Post, OnPost},   {Kind::Send, OnSend},       {Kind::Reply, OnReply},
    {Kind::Show, OnShow},   {Kind::Started, OnStarted}, {Kind::Probe, OnProbe},
    {Kind::Alive, OnAlive},
};

void Serve(const ConnectionPtr& connection, const Frame& frame) {
    for (const FrameHandler& handler : kHandlers)
        if (handler.kind == frame.kind) return handler.serve(connection, frame);
}

// Whether more frames may follow on the connection at once. A peer that sent a
// message, or got our reply, waits for us now or goes on with its own work:
// looking again would only find the socket empty, at the cost of a system call
// on every round trip. Anything else that did arrive meanwhile is still reported
// by the next poll of the connection.
bool MoreMayFollow(Kind kind) {
    return kind != Kind::Send && kind != Kind::Reply;
}

// A handler may run a nested loop that reads from this very connection or
// closes it; every frame is one packet, so reading on afterwards stays in step.
void ServeConnection(const ConnectionPtr& connection) {
    while (connection->fd >= 0) {
        Frame frame{};
        ssize_t got = recv(connection->fd, &frame, sizeof frame, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (got <= 0) return CloseConnection(connection);
        if (got != ssize_t(sizeof frame)) continue;
        if (connection->remote != 0) {
            lastHeard[connection->remote] = MonotonicMs();
            // A peer given up on that talks to us again is back.
            if (connection->peer == 0) unresponsive.erase(connection->remote);
        }
        Serve(connection, frame);
        if (!MoreMayFollow(frame.kind)) return;
    }
}

/// A posted or sent message for window hwnd; lParam travels as its low 32 bits.
Frame MessageFrame(Kind kind, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Frame frame{kind};
    frame.hwnd = hwnd;
    frame.msg = msg;
    frame.wParam = wParam;
    frame.value = int32_t(lParam);
    return frame;
}

LRESULT SignExtend(int32_t value) {
    return LRESULT(value);
}

void GiveUpOn(pid_t pid, DWORD silentMs) {
    std::fprintf(stderr,
                 "tazu: process %d gave no sign of life for %u ms; its windows count as gone\n",
                 int(pid), unsigned(silentMs));
    unresponsive.insert(pid);
    auto found = outgoing.find(pid);
    if (found != outgoing.end()) CloseConnection(found->second);  // answers its sends with 0
}

/// Waits for an answer to a request frame while the peer shows signs of life;
/// 0 when the peer cannot be reached, goes away or stays silent for the bound.
int32_t Request(pid_t pid, Frame frame, bool* answered = nullptr) {
    if (answered) *answered = false;
    frame.seq = ++nextSeq;
    ConnectionPtr connection = Deliver(pid, frame);
    if (!connection) return 0;
    PendingSend& pending = pendingSends[frame.seq];
    pending.connection = connection;
    if (connection->fd < 0) pending.done = true;
    const uint32_t seq = frame.seq;
    const int64_t bound = sendTimeoutMs;
    const int64_t probeEvery = std::clamp<int64_t>(bound / 4, 10, 1000);
    const int64_t started = MonotonicMs();
    int64_t probed = started;
    auto done = [seq] { return pendingSends[seq].done; };
    while (!done()) {
        int64_t now = MonotonicMs();
        int64_t heard = std::max(started, lastHeard[pid]);
        if (now - heard >= bound) {
            GiveUpOn(pid, DWORD(now - heard));
            break;
        }
        if (now - std::max(heard, probed) >= probeEvery) {
            Frame probe{Kind::Probe};
            probe.seq = seq;
            Enqueue(connection, probe);
            probed = now;
        }
        ServeUntil(done, int(std::min(probeEvery, bound - (now - heard))));
    }
    int32_t result = pendingSends[seq].done ? pendingSends[seq].result : 0;
    if (answered) *answered = pendingSends[seq].answered;
    pendingSends.erase(seq);
    return result;
}

struct ListenerCleanup {
    ~ListenerCleanup() {
        if (listenFd >= 0 && listenPid == getpid()) unlink(listenPath.c_str());
    }
} listenerCleanup;

}  // namespace

bool EnsureTransport() {
    if (listenFd >= 0 && listenPid == CurrentProcess()) {
        AttachListenNotifier();
        return true;
    }
    sockaddr_un address;
    std::string path = SocketPath(getpid());
    if (!FillAddress(path, address)) {
        std::fprintf(stderr, "tazu: session directory path too long for sockets\n");
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    unlink(path.c_str());  // left by an earlier process with our pid
    // Connecting needs write permission on the socket: only this user gets it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path.c_str(), 0600) != 0 || listen(fd, 64) != 0) {
        std::fprintf(stderr, "tazu: cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
        close(fd);
        return false;
    }
    listenFd = fd;
    listenPath = path;
    listenPid = getpid();
    AttachListenNotifier();
    RemoveStaleSessionSockets();  // of killed programs, which never removed their own
    return true;
}

DWORD SetRemoteSendTimeout(DWORD ms) {
    return std::exchange(sendTimeoutMs, ms == 0 ? kDefaultSendTimeoutMs : ms);
}

bool IsUnresponsive(pid_t pid) {
    return unresponsive.count(pid) != 0;
}

bool IsConnectedTo(pid_t pid) {
    auto found = outgoing.find(pid);
    return found != outgoing.end() && found->second->fd >= 0;
}

bool RemotePost(pid_t pid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return Deliver(pid, MessageFrame(Kind::Post, hwnd, msg, wParam, lParam)) != nullptr;
}

LRESULT RemoteSend(pid_t pid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* answered) {
    return SignExtend(Request(pid, MessageFrame(Kind::Send, hwnd, msg, wParam, lParam), answered));
}

BOOL RemoteShow(pid_t pid, HWND hwnd, int nCmdShow) {
    Frame frame{Kind::Show};
    frame.hwnd = hwnd;
    frame.value = nCmdShow;
    return Request(pid, frame) != 0 ? TRUE : FALSE;
}

bool RemoteStarted(pid_t pid, uint32_t token, HWND hwnd) {
    Frame frame{Kind::Started};
    frame.hwnd = hwnd;
    frame.value = int32_t(token);
    return Deliver(pid, frame) != nullptr;
}

HWND TakeStartedWindow(uint32_t token) {
    auto found = startedWindows.find(token);
    if (found == startedWindows.end()) return 0;
    HWND hwnd = found->second;
    startedWindows.erase(found);
    return hwnd;
}

void ServeUntil(const std::function<bool()>& done, int timeoutMs, int extraFd) {
    int64_t deadline = timeoutMs >= 0 ? MonotonicMs() + timeoutMs : -1;
    while (!done()) {
        std::vector<pollfd> fds;
        std::vector<ConnectionPtr> polled;
        if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0});
        if (extraFd >= 0) fds.push_back({extraFd, POLLIN, 0});
        size_t firstConnection = fds.size();
        for (const auto& [fd, connection] : connections) {
            short events = POLLIN;
            if (!connection->outbox.empty()) events |= POLLOUT;
            fds.push_back({fd, events, 0});
            polled.push_back(connection);
        }
        int wait = -1;
        if (deadline >= 0)
            wait = int(std::min<int64_t>(RealMsFor(std::max<int64_t>(0, deadline - MonotonicMs())),
                                         INT32_MAX));
        int ready = poll(fds.data(), fds.size(), wait);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) {
            if (deadline >= 0 && MonotonicMs() >= deadline) return;
            continue;
        }
        if (listenFd >= 0 && fds[0].revents) AcceptPending();
        for (size_t i = 0; i < polled.size(); ++i) {
            short revents = fds[firstConnection + i].revents;
            if (revents & POLLOUT) FlushOutbox(polled[i]);
            if (revents & (POLLIN | POLLHUP | POLLERR)) ServeConnection(polled[i]);
        }
        if (extraFd >= 0 && fds[listenFd >= 0 ? 1 : 0].revents) return;
    }
}

void ServePending() {
    if (listenFd < 0 && connections.empty()) return;
    AttachListenNotifier();
    for (const auto& [fd, connection] : connections) AttachNotifiers(connection);
    ServeUntil([] { return false; }, 0);
}

}  // namespace plat

uint64_t plat::IncomingSendsServed() {
    return sendsServed;
}
