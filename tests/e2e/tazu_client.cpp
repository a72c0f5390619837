// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/tazu_client.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/profile.h"
#include "platform/session.h"
#include "platform/window.h"
#include "platform/winexec.h"

namespace {

// The window procedure is static and gets no client object, so this map leads from a window to the
// notice list of the client that owns it. The pointers are borrowed: an entry must be erased
// before its client is gone.
std::map<HWND, std::vector<int32_t>*>& NoticeSinks() {
    static std::map<HWND, std::vector<int32_t>*> sinks;
    return sinks;
}

}  // namespace

void MapPort(int n, const std::string& devicePath) {
    std::string key = "COM" + std::to_string(n);
    WriteProfileString("ports", key.c_str(), devicePath.c_str());
}

// Runs from the DispatchMessage calls in WaitUntil and WaitForExit, so a posted notice is recorded
// only while one of them is pumping. A notice for a window without an entry is dropped.
LRESULT TazuClient::ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SVRCOMPLETE) {
        auto it = NoticeSinks().find(hwnd);
        if (it != NoticeSinks().end()) it->second->push_back(int32_t(lParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TazuClient::TazuClient() {
    // Programs WinExec starts detached become our children again, so their exit
    // codes reach us and none outlives the test.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // The static makes registration happen once per process, however many clients are created.
    static const bool registered = RegisterClass("TazuE2EClient", &TazuClient::ClientProc, 0);
    (void)registered;
    client_ = CreateWindow("TazuE2EClient", "e2e client");
    // Keeps the address of a member, which stays good because the client can't be copied.
    if (client_) NoticeSinks()[client_] = &notices_;
    IMEMINITHEAP(&requestMem_, &requestHeap_, 16384);
}

// Asks the host to end before killing it, and releases the request heap only afterwards, since the
// host reads its records from there.
TazuClient::~TazuClient() {
    if (server_ && Running()) {
        PostMessage(server_, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
        if (!WaitForExit(8000)) {
            ::kill(pid_, SIGKILL);
            // Collects the killed process, so it doesn't linger as a zombie.
            WaitForExit(2000);
        }
    }
    if (requestMem_) IMEMKILLHEAP(requestMem_);
    if (client_) {
        NoticeSinks().erase(client_);
        DestroyWindow(client_);
    }
}

bool TazuClient::Start(int nCmdShow) {
    if (!client_ || !requestHeap_) {
        error_ = "no client window or request heap";
        return false;
    }
    // Remembered so that a start which brought up no new window can be told from one that did.
    HWND before = GetActiveWindow();
    UINT started = WinExec("TAZU.EXE", nCmdShow);
    // WinExec reports errors as values below 32.
    if (started < 32) {
        error_ = "WinExec answered " + std::to_string(started);
        return false;
    }
    server_ = GetActiveWindow();
    if (server_ == 0 || server_ == before) {
        error_ = "no active window after the start";
        return false;
    }
    // WinExec gives no process id, so it is looked up as the owner of the window's handle;
    // Running() and the destructor depend on it.
    pid_ = SessionNameOwner("handles", server_);
    if (pid_ <= 0) {
        error_ = "the server window has no owner";
        return false;
    }
    ShowWindow(server_, SW_HIDE);
    if (!PostMessage(server_, WM_SVRREQUEST, SVRREQ_REGISTER, LPARAM(client_))) {
        error_ = "cannot register";
        return false;
    }
    return true;
}

// The result packs the block's handle in the low word and the heap in the high word; 0 means the
// heap had no room.
uint32_t TazuClient::Record(uint16_t wProp, int32_t lData) {
    uint16_t handle = 0;
    if (!IMEMALLOC(requestHeap_, &handle, sizeof(tagTAZUTX))) return 0;
    auto* lpTx = static_cast<tagTAZUTX*>(IMEMRESOLVE(MAKELONG(handle, requestHeap_)));
    lpTx->wProp = wProp;
    lpTx->lData = lData;
    return MAKELONG(handle, requestHeap_);
}

// Makes two blocks: the text with its terminator, then a record whose lData refers to it. "XRBP"
// takes 5 bytes.
uint32_t TazuClient::TextRecord(uint16_t wProp, const std::string& text) {
    uint16_t handle = 0;
    if (!IMEMALLOC(requestHeap_, &handle, uint16_t(text.size() + 1))) return 0;
    const uint32_t lpText = MAKELONG(handle, requestHeap_);
    std::memcpy(IMEMRESOLVE(lpText), text.c_str(), text.size() + 1);
    return Record(wProp, int32_t(lpText));
}

LRESULT TazuClient::Write(uint16_t wProp, int32_t lData) {
    return SendMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(Record(wProp, lData)));
}

LRESULT TazuClient::WriteText(uint16_t wProp, const std::string& text) {
    return SendMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(TextRecord(wProp, text)));
}

void TazuClient::PostWrite(uint16_t wProp, int32_t lData) {
    PostMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(Record(wProp, lData)));
}

void TazuClient::PostText(uint16_t wProp, const std::string& text) {
    PostMessage(server_, WM_SVRREQUEST, SVRREQ_SETPROP, LPARAM(TextRecord(wProp, text)));
}

int32_t TazuClient::Query(uint16_t wProp) {
    return int32_t(SendMessage(server_, WM_SVRREQUEST, SVRREQ_GETPROP, LPARAM(Record(wProp, 0))));
}

std::optional<std::string> TazuClient::QueryText(uint16_t wProp) {
    const uint32_t lpReply = uint32_t(Query(wProp));
    // A string reply has its heap in the high word, so zero there means no string came back.
    if (HIWORD(lpReply) == 0) return std::nullopt;
    auto* text = static_cast<const char*>(IMEMRESOLVE(lpReply));
    if (!text) return std::nullopt;
    std::string copy = text;
    IMEMFREE(HIWORD(lpReply), LOWORD(lpReply));
    return copy;
}

// The condition is tested before the clock, so one that already holds succeeds even with a
// time-out of 0. Each sleep is capped at 50 ms so that conditions no message announces, such as a
// change in another process, are still noticed.
bool TazuClient::WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    MSG msg;
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) return false;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        else
            WaitMessageTimeout(DWORD(std::min<qint64>(left, 50)));
    }
    return true;
}

std::optional<int32_t> TazuClient::WaitForNotice(int timeoutMs) {
    if (!WaitUntil([&] { return notices_.size() > seenNotices_; }, timeoutMs)) return std::nullopt;
    // Notices are never removed; seenNotices_ marks the next unread one. With three received and
    // two read, this returns notices_[2] without waiting.
    return notices_[seenNotices_++];
}

// waitpid hands over an exit status only once, so it is stored here and reaped_ stops later calls
// from asking again about a process id that may have been reused.
bool TazuClient::Running() {
    if (pid_ <= 0 || reaped_) return false;
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
        reaped_ = true;
        exitStatus_ = status;
        return false;
    }
    // Not our child after all (no subreaper): ask whether it still runs.
    if (done < 0 && errno == ECHILD) return ::kill(pid_, 0) == 0;
    return true;
}

// Keeps dispatching messages while waiting, in 10 ms steps because the exit itself is found by
// polling Running(). Calling it again after the exit gives the same code.
std::optional<int> TazuClient::WaitForExit(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (Running()) {
        if (clock.elapsed() >= timeoutMs) return std::nullopt;
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        else
            WaitMessageTimeout(10);
    }
    // Without a reaped status there is no code to report, as when no host was started or it isn't
    // our child.
    if (!reaped_ || !WIFEXITED(exitStatus_)) return std::nullopt;
    return WEXITSTATUS(exitStatus_);
}
