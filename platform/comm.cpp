// SPDX-License-Identifier: GPL-3.0-or-later
// The serial driver. Each open port is a non-blocking terminal device with the
// settings of its control block. Received bytes wait in the kernel's queue until
// ReadComm takes them. Bytes the device cannot take at once wait in a transmit
// queue of the size OpenComm was given and leave as the device drains.
//
// Notifications: a socket notifier watches the device while a window wants
// them. When bytes arrive it posts WM_COMMNOTIFY once and then rests until the
// program reads (ReadComm, GetCommError, FlushComm), so unread bytes never flood
// the queue. Fewer bytes than the receive threshold are announced as soon as
// the line has been quiet for a few character times (a UART's receive FIFO
// time-out) and at the latest after the old driver's receive time-out, so a
// short reply, a prompt say, is not left waiting for the program's next poll.
//
// Everything runs on the thread that runs the event loop.
#include "platform/comm.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <string_view>

#include "platform/comm_settings.h"
#include "platform/comm_trust.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace {

constexpr int kMaxPortNumber = 255;  // identifiers travel in a byte (DCB::Id)
constexpr size_t kDefaultQueueSize = 4096;
constexpr int kReceiveTimeoutMs = 100;
constexpr int kQuietCharacters = 4;  // as a 16550's receive FIFO time-out
constexpr int kMinQuietCheckMs = 2;
constexpr int kCloseDrainMs = 2000;

struct Port {
    int id = 0;
    int fd = -1;
    termios original{};
    DCB dcb;
    UINT errors = 0;
    UINT eventMask = 0;
    UINT events = 0;
    std::string outQueue;
    size_t outCapacity = kDefaultQueueSize;

    HWND notifyWindow = 0;
    int receiveThreshold = -1;
    int transmitThreshold = -1;
    std::unique_ptr<QSocketNotifier> readable;
    std::unique_ptr<QSocketNotifier> writable;
    // While fewer bytes than the threshold wait unannounced: a check that the
    // line has gone quiet, the count it saw last, and since when they wait.
    std::unique_ptr<QTimer> receiveTimeout;
    int quietCount = 0;
    QElapsedTimer waitingSince;

    bool haveCounters = true;
    serial_icounter_struct counters{};
    bool haveModemLines = true;
    int modemLines = 0;
};

// Never destroyed: ports still open at exit would otherwise take their notifiers
// down after the application object is gone.
std::map<int, std::unique_ptr<Port>>& Ports() {
    static auto* ports = new std::map<int, std::unique_ptr<Port>>;
    return *ports;
}

Port* FindPort(int id) {
    auto it = Ports().find(id);
    return it == Ports().end() ? nullptr : it->second.get();
}

int Ioctl(int fd, unsigned long request, void* arg) {
    int rc;
    do rc = ioctl(fd, request, arg);
    while (rc != 0 && errno == EINTR);
    return rc;
}

// Pseudo-terminals and some adapters have no modem lines or counters: they answer
// ENOTTY or EINVAL, which is no failure of the port.
bool NotSupported(int error) {
    return error == ENOTTY || error == EINVAL;
}

bool SetModemLine(int fd, int line, bool on) {
    int bits = line;
    return Ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0 || NotSupported(errno);
}

int QueuedBytes(int fd, unsigned long request) {
    int count = 0;
    return Ioctl(fd, request, &count) == 0 && count > 0 ? count : 0;
}

int ComNumber(const char* name) {
    std::string_view text = name ? name : "";
    if (text.size() < 4 || text.size() > 6) return 0;
    for (int i = 0; i < 3; ++i) {
        if ((text[i] & ~0x20) != "COM"[i]) return 0;
    }
    int number = 0;
    for (char c : text.substr(3)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= kMaxPortNumber ? number : 0;
}

void Post(Port& port, LPARAM what) {
    if (port.notifyWindow && what) {
        PostMessage(port.notifyWindow, WM_COMMNOTIFY, static_cast<WPARAM>(port.id), what);
    }
}

void Rearm(Port& port) {
    if (port.readable && !port.readable->isEnabled()) port.readable->setEnabled(true);
}

// Milliseconds between two looks at a line that may have gone quiet: a few
// character times at the port's rate.
int QuietCheckMs(const Port& port) {
    const unsigned baud = std::max<unsigned>(1, CommRateBitsPerSecond(port.dcb.BaudRate));
    const unsigned ms = (kQuietCharacters * 10 * 1000 + baud - 1) / baud;  // ten bits a character
    return std::clamp<int>(static_cast<int>(std::min(ms, 1000u)), kMinQuietCheckMs,
                           kReceiveTimeoutMs);
}

void StartQuietCheck(Port& port, int waiting) {
    port.quietCount = waiting;
    port.waitingSince.start();
    port.receiveTimeout->start(QuietCheckMs(port));
}

void OnQuietCheck(Port& port) {
    const int waiting = QueuedBytes(port.fd, FIONREAD);
    if (waiting <= 0) {  // the program has read them
        port.receiveTimeout->stop();
        return;
    }
    const bool quiet = waiting == port.quietCount;
    if (quiet || waiting >= port.receiveThreshold ||
        port.waitingSince.elapsed() >= kReceiveTimeoutMs) {
        port.receiveTimeout->stop();
        Post(port, CN_RECEIVE);
        return;
    }
    port.quietCount = waiting;
}

void OnReadable(Port& port) {
    port.readable->setEnabled(false);
    int waiting = QueuedBytes(port.fd, FIONREAD);
    if (waiting == 0) return;  // a hang-up: ReadComm will report it
    LPARAM what = 0;
    if (port.eventMask & EV_RXCHAR) {
        port.events |= EV_RXCHAR;
        what |= CN_EVENT;
    }
    if (port.receiveThreshold >= 0) {
        if (waiting >= std::max(port.receiveThreshold, 1)) {
            what |= CN_RECEIVE;
        } else if (!port.receiveTimeout->isActive()) {
            StartQuietCheck(port, waiting);
        }
    }
    Post(port, what);
}

// Moves what the device takes now from the transmit queue; false on a device error.
bool Drain(Port& port) {
    while (!port.outQueue.empty()) {
        ssize_t n = write(port.fd, port.outQueue.data(), port.outQueue.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        if (n < 0) {
            port.errors |= CE_IOE;
            port.outQueue.clear();
            return false;
        }
        port.outQueue.erase(0, static_cast<size_t>(n));
    }
    return true;
}

void OnWritable(Port& port) {
    Drain(port);
    LPARAM what = 0;
    if (port.outQueue.empty()) {
        port.writable->setEnabled(false);
        if (port.eventMask & EV_TXEMPTY) {
            port.events |= EV_TXEMPTY;
            what |= CN_EVENT;
        }
    }
    if (port.transmitThreshold >= 0 &&
        port.outQueue.size() < static_cast<size_t>(port.transmitThreshold)) {
        what |= CN_TRANSMIT;
    }
    Post(port, what);
}

void WatchTransmitQueue(Port& port) {
    if (port.outQueue.empty() || !QCoreApplication::instance()) return;
    if (!port.writable) {
        port.writable = std::make_unique<QSocketNotifier>(port.fd, QSocketNotifier::Write);
        Port* p = &port;
        QObject::connect(port.writable.get(), &QSocketNotifier::activated, [p] { OnWritable(*p); });
    }
    port.writable->setEnabled(true);
}

void StopNotifications(Port& port) {
    port.notifyWindow = 0;
    port.readable.reset();
    port.receiveTimeout.reset();
}

struct CounterRule {
    int serial_icounter_struct::*counter;
    UINT error;
    UINT event;
};

constexpr CounterRule kCounterRules[] = {
    {&serial_icounter_struct::overrun, CE_OVERRUN, EV_ERR},
    {&serial_icounter_struct::buf_overrun, CE_RXOVER, EV_ERR},
    {&serial_icounter_struct::parity, CE_RXPARITY, EV_ERR},
    {&serial_icounter_struct::frame, CE_FRAME, EV_ERR},
    {&serial_icounter_struct::brk, CE_BREAK, EV_BREAK},
};

constexpr std::pair<int, UINT> kModemLineEvents[] = {
    {TIOCM_CTS, EV_CTS},
    {TIOCM_DSR, EV_DSR},
    {TIOCM_CD, EV_RLSD},
    {TIOCM_RI, EV_RING},
};

// Line errors and modem-line changes since the last look, as the driver counts them.
void Survey(Port& port) {
    UINT seen = QueuedBytes(port.fd, FIONREAD) > 0 ? EV_RXCHAR : 0;
    serial_icounter_struct now{};
    if (port.haveCounters && Ioctl(port.fd, TIOCGICOUNT, &now) == 0) {
        for (const CounterRule& rule : kCounterRules) {
            if (now.*rule.counter != port.counters.*rule.counter) {
                port.errors |= rule.error;
                seen |= rule.event;
            }
        }
        port.counters = now;
    } else {
        port.haveCounters = false;
    }
    int lines = 0;
    if (port.haveModemLines && Ioctl(port.fd, TIOCMGET, &lines) == 0) {
        for (auto [line, event] : kModemLineEvents) {
            if ((lines ^ port.modemLines) & line) seen |= event;
        }
        port.modemLines = lines;
    } else {
        port.haveModemLines = false;
    }
    if (port.errors) seen |= EV_ERR;
    port.events |= seen & port.eventMask;
}

// A raw terminal that reads nothing says the same whether it is idle or its far
// end has gone (a pseudo-terminal's master closed, an adapter unplugged); only
// poll tells them apart.
bool HungUp(int fd) {
    pollfd p{fd, POLLIN, 0};
    int rc;
    do rc = poll(&p, 1, 0);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

std::map<int, std::string>& Refusals() {
    static auto* refusals = new std::map<int, std::string>;
    return *refusals;
}

int Refuse(int number, const std::string& why) {
    Refusals()[number] = why;
    return IE_REFUSED;
}

// Why the device at path is not to be opened ("" when it may be): its links,
// then what it is. A device that does not exist is left to the open.
std::string UntrustedPath(const std::string& path) {
    if (std::string why = UntrustedLinkReason(path); !why.empty()) return why;
    struct stat device {};
    if (stat(path.c_str(), &device) != 0) return "";
    return UntrustedDeviceReason(device);
}

int OpenDevice(const std::string& path) {
    int fd;
    do fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Another program holding the device makes it busy: serial programs on Linux
// respect the advisory lock, and the terminal's exclusive mode refuses every
// further open (but a privileged one) while the port is ours.
bool LockDevice(int fd) {
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) return false;
    return Ioctl(fd, TIOCEXCL, nullptr) == 0 || NotSupported(errno);
}

void FlushTransmitQueueBeforeClose(Port& port) {
    for (int waited = 0; !port.outQueue.empty() && waited < kCloseDrainMs; waited += 50) {
        if (!Drain(port)) break;
        if (port.outQueue.empty()) break;
        pollfd p{port.fd, POLLOUT, 0};
        poll(&p, 1, 50);
    }
}

}  // namespace

std::string CommDevicePath(const char* portName) {
    int number = ComNumber(portName);
    if (number == 0) return "";
    std::string key = "COM" + std::to_string(number);
    std::optional<std::string> mapped = FindProfileString("ports", key.c_str(), "win.ini");
    if (!mapped) return "/dev/ttyS" + std::to_string(number - 1);
    // Only a device path is a mapping; the old "COM1:=9600,n,8,1" lines are not.
    return !mapped->empty() && mapped->front() == '/' ? *mapped : "";
}

std::string CommRefusal(const char* portName) {
    auto found = Refusals().find(ComNumber(portName));
    return found == Refusals().end() ? std::string() : found->second;
}

int OpenComm(const char* portName, UINT /*cbInQueue*/, UINT cbOutQueue) {
    std::string path = CommDevicePath(portName);
    if (path.empty()) return IE_BADID;
    int id = ComNumber(portName) - 1;
    if (FindPort(id)) return IE_OPEN;
    Refusals().erase(id + 1);
    if (std::string why = UntrustedPath(path); !why.empty()) return Refuse(id + 1, why);
    int fd = OpenDevice(path);
    if (fd < 0) return errno == EBUSY ? IE_OPEN : IE_HARDWARE;
    // Looked at again once open: the name may have been changed since.
    struct stat opened {};
    if (fstat(fd, &opened) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    if (std::string why = UntrustedDeviceReason(opened); !why.empty()) {
        close(fd);
        return Refuse(id + 1, why);
    }
    termios original;
    if (!isatty(fd) || tcgetattr(fd, &original) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    if (!LockDevice(fd)) {
        close(fd);
        return IE_OPEN;
    }
    termios raw = InitialCommAttributes(original);
    if (SetTerminalAttributes(fd, raw) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    auto port = std::make_unique<Port>();
    port->id = id;
    port->fd = fd;
    port->original = original;
    port->dcb = DcbFromAttributes(fd, raw);
    port->dcb.Id = static_cast<BYTE>(id);
    port->outCapacity = cbOutQueue ? cbOutQueue : kDefaultQueueSize;
    Survey(*port);
    port->errors = 0;
    port->events = 0;
    Ports()[id] = std::move(port);
    return id;
}

int CloseComm(int idComDev) {
    Port* port = FindPort(idComDev);
    if (!port) return IE_BADID;
    StopNotifications(*port);
    port->writable.reset();
    FlushTransmitQueueBeforeClose(*port);
    SetTerminalAttributes(port->fd, port->original);
    Ioctl(port->fd, TIOCNXCL, nullptr);
    close(port->fd);
    Ports().erase(idComDev);
    return 0;
}

int SetCommState(const DCB* dcb) {
    if (!dcb) return IE_DEFAULT;
    Port* port = FindPort(dcb->Id);
    if (!port) return IE_BADID;
    termios current;
    if (tcgetattr(port->fd, &current) != 0) return IE_HARDWARE;
    termios next;
    if (int rc = BuildCommAttributes(*dcb, current, &next); rc != 0) return rc;
    if (int rc = ApplyCommAttributes(port->fd, next, CommRateBitsPerSecond(dcb->BaudRate)); rc)
        return rc;
    bool hardwareFlow = (next.c_cflag & CRTSCTS) != 0;
    bool linesSet = SetModemLine(port->fd, TIOCM_DTR, !dcb->fDtrDisable) &&
                    (hardwareFlow || SetModemLine(port->fd, TIOCM_RTS, !dcb->fRtsDisable));
    if (!linesSet) {
        ApplyCommAttributes(port->fd, current, CommRateBitsPerSecond(port->dcb.BaudRate));
        return IE_HARDWARE;
    }
    port->dcb = *dcb;
    return 0;
}

int GetCommState(int idComDev, DCB* dcb) {
    Port* port = FindPort(idComDev);
    if (!port) return IE_BADID;
    if (!dcb) return IE_DEFAULT;
    *dcb = port->dcb;
    return 0;
}

int ReadComm(int idComDev, void* buffer, int size) {
    Port* port = FindPort(idComDev);
    if (!port || !buffer || size <= 0) return 0;
    Rearm(*port);
    ssize_t n;
    do n = read(port->fd, buffer, static_cast<size_t>(size));
    while (n < 0 && errno == EINTR);
    if (n < 0) {
        if (errno != EAGAIN) port->errors |= CE_IOE;
        n = 0;
    }
    if (n == 0 && HungUp(port->fd)) port->errors |= CE_IOE;
    Survey(*port);
    return port->errors ? -static_cast<int>(n) : static_cast<int>(n);
}

int WriteComm(int idComDev, const void* buffer, int size) {
    Port* port = FindPort(idComDev);
    if (!port || !buffer || size <= 0) return 0;
    const char* bytes = static_cast<const char*>(buffer);
    size_t total = static_cast<size_t>(size), sent = 0;
    bool ok = Drain(*port);
    while (ok && port->outQueue.empty() && sent < total) {
        ssize_t n = write(port->fd, bytes + sent, total - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        if (n < 0) {
            port->errors |= CE_IOE;
            ok = false;
            break;
        }
        sent += static_cast<size_t>(n);
    }
    if (ok && sent < total) {
        size_t room = port->outCapacity > port->outQueue.size()
                          ? port->outCapacity - port->outQueue.size()
                          : 0;
        size_t queued = std::min(room, total - sent);
        port->outQueue.append(bytes + sent, queued);
        sent += queued;
        if (sent < total) port->errors |= CE_TXFULL;
        WatchTransmitQueue(*port);
    }
    return sent < total ? -static_cast<int>(sent) : static_cast<int>(sent);
}

int GetCommError(int idComDev, COMSTAT* stat) {
    Port* port = FindPort(idComDev);
    if (!port) {
        if (stat) *stat = COMSTAT{};
        return CE_MODE;
    }
    Drain(*port);
    Survey(*port);
    Rearm(*port);
    if (stat) {
        stat->status = 0;
        stat->cbInQue = static_cast<UINT>(QueuedBytes(port->fd, FIONREAD));
        stat->cbOutQue = static_cast<UINT>(port->outQueue.size() + QueuedBytes(port->fd, TIOCOUTQ));
    }
    UINT errors = port->errors;
    port->errors = 0;
    return static_cast<int>(errors);
}

long EscapeCommFunction(int idComDev, int function) {
    Port* port = FindPort(idComDev);
    if (!port) return IE_BADID;
    bool ok;
    switch (function) {
        case SETDTR:
        case CLRDTR:
            ok = SetModemLine(port->fd, TIOCM_DTR, function == SETDTR);
            break;
        case SETRTS:
        case CLRRTS:
            ok = SetModemLine(port->fd, TIOCM_RTS, function == SETRTS);
            break;
        case SETXOFF:
        case SETXON:
            ok = tcflow(port->fd, function == SETXOFF ? TCOOFF : TCOON) == 0 || NotSupported(errno);
            break;
        default:
            return IE_DEFAULT;
    }
    return ok ? 0 : IE_HARDWARE;
}

BOOL EnableCommNotification(int idComDev, HWND hwnd, int cbWriteNotify, int cbOutQueue) {
    Port* port = FindPort(idComDev);
    if (!port) return FALSE;
    if (hwnd == 0) {
        StopNotifications(*port);
        port->receiveThreshold = port->transmitThreshold = -1;
        return TRUE;
    }
    if (!QCoreApplication::instance()) return FALSE;
    port->notifyWindow = hwnd;
    port->receiveThreshold = cbWriteNotify;
    port->transmitThreshold = cbOutQueue;
    Port* p = port;
    if (!port->readable) {
        port->readable = std::make_unique<QSocketNotifier>(port->fd, QSocketNotifier::Read);
        QObject::connect(port->readable.get(), &QSocketNotifier::activated,
                         [p] { OnReadable(*p); });
    }
    if (!port->receiveTimeout) {
        port->receiveTimeout = std::make_unique<QTimer>();
        port->receiveTimeout->setTimerType(Qt::PreciseTimer);
        QObject::connect(port->receiveTimeout.get(), &QTimer::timeout, [p] { OnQuietCheck(*p); });
    }
    port->readable->setEnabled(true);
    return TRUE;
}

UINT* SetCommEventMask(int idComDev, UINT mask) {
    Port* port = FindPort(idComDev);
    if (!port) return nullptr;
    port->eventMask = mask;
    return &port->events;
}

UINT GetCommEventMask(int idComDev, int clearMask) {
    Port* port = FindPort(idComDev);
    if (!port) return 0;
    Survey(*port);
    UINT events = port->events;
    port->events &= ~static_cast<UINT>(clearMask);
    return events;
}

int FlushComm(int idComDev, int queue) {
    Port* port = FindPort(idComDev);
    if (!port) return IE_BADID;
    if (queue != 0 && queue != 1) return IE_DEFAULT;
    if (queue == 0) port->outQueue.clear();
    int rc;
    do rc = tcflush(port->fd, queue == 0 ? TCOFLUSH : TCIFLUSH);
    while (rc != 0 && errno == EINTR);
    if (queue == 1) Rearm(*port);
    return rc == 0 ? 0 : IE_HARDWARE;
}

int CommFileDescriptor(int idComDev) {
    Port* port = FindPort(idComDev);
    return port ? port->fd : -1;
}
