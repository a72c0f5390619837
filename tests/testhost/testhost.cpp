#include "tests/testhost/testhost.h"

#include <dlfcn.h>

#include <string>

#include "platform/comm.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace {

constexpr char kClassName[] = "TazuTestHost";
constexpr UINT kPollTimerId = 22;
constexpr UINT kPollPeriodMs = 50;
constexpr int kReadBlock = 80;
constexpr UINT kQueueSize = 4096;
constexpr int kHostSlots = 2;  // 0: terminal record, 1: the TestHost
constexpr int kMaxErrorClears = 16;

TestHost* creating = nullptr;

using EngineWndProc = int32_t (*)(tagTAZU*, HWND, UINT, WPARAM, LPARAM);

EngineWndProc EngineWindowProc() {
    static auto proc = reinterpret_cast<EngineWndProc>(dlsym(RTLD_DEFAULT, "TAZUWINDOWPROC"));
    return proc;
}

void ClearCommErrors(int id) {
    for (int i = 0; i < kMaxErrorClears && GetCommError(id, nullptr) > 0; ++i) {
    }
}

}  // namespace

TestHost::TestHost(Options options) : options_(options) {
    static bool registered = RegisterClass(kClassName, &TestHost::WndProc, kHostSlots);
    (void)registered;
    creating = this;
    hwnd_ = CreateWindow(kClassName, "Corvane Tazuhost");
    creating = nullptr;
    if (!hwnd_) return;
    InitRecord();
    if (options_.pollTimer) SetTimer(hwnd_, kPollTimerId, kPollPeriodMs);
}

TestHost::~TestHost() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void TestHost::InitRecord() {
    // The record starts as every test record does; a host adds its window and
    // the entry it hands received blocks to.
    record_->hTTY = hwnd_;
    record_->hCtlWnd = hwnd_;
    record_->lpfnOutProc = &OUTPROC;
}

void TestHost::UsePort(int n, const std::string& devicePath) {
    std::string key = "COM" + std::to_string(n);
    WriteProfileString("ports", key.c_str(), devicePath.c_str());
    tty_.bPort = static_cast<uint8_t>(n);
}

void TestHost::SetPollTimer(bool on) {
    if (on)
        SetTimer(hwnd_, kPollTimerId, kPollPeriodMs);
    else
        KillTimer(hwnd_, kPollTimerId);
}

LRESULT TestHost::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<TestHost*>(GetWindowLongPtr(hwnd, 1));
    if (msg == WM_CREATE && creating) {
        host = creating;
        host->hwnd_ = hwnd;
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<intptr_t>(&host->tty_));
        SetWindowLongPtr(hwnd, 1, reinterpret_cast<intptr_t>(host));
        return 0;
    }
    if (!host) return DefWindowProc(hwnd, msg, wParam, lParam);
    return host->Handle(msg, wParam, lParam);
}

LRESULT TestHost::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_DESTROY:
            CloseConnection();
            KillTimer(hwnd_, kPollTimerId);
            hwnd_ = 0;
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd_);
            return 0;
        case WM_COMMNOTIFY:
            if (tty_.fConnected && (lParam & CN_RECEIVE)) ReadPort();
            return 0;
        case WM_COMMAND:
            return HandleCommand(wParam);
        case WM_TIMER:
            Poll();
            return 0;
        case WM_SVRPOLL:
            ++pollRequests;
            pollTicks.push_back(GetTickCount());
            Poll();
            return 0;
        case WM_SVRREQUEST:
            return HandleRequest(wParam, lParam);
        default:
            return PassToEngine(msg, wParam, lParam);
    }
}

LRESULT TestHost::HandleCommand(WPARAM id) {
    if (id == TAZU_CMD_CONNECT) {
        ++connectCommands;
        return OpenConnection() ? 0 : -1;
    }
    if (id == TAZU_CMD_DISCONNECT) {
        ++disconnectCommands;
        CloseConnection();
    }
    return 0;
}

LRESULT TestHost::HandleRequest(WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
        case SVRREQ_WRITE: {
            auto* cw = reinterpret_cast<const tagCOMMWRITE*>(lParam);
            if (tty_.fConnected && cw && cw->sLen > 0) {
                WriteComm(tty_.idComDev, cw->lpBlock, cw->sLen);
                written.append(cw->lpBlock, cw->sLen);
            }
            return 0;
        }
        case SVRREQ_PORT:
            tty_.bPort = LOWORD(lParam) & 0xFF;
            return 0;
        case SVRREQ_BYTESIZE:
            tty_.bByteSize = LOWORD(lParam) & 0xFF;
            return 0;
        case SVRREQ_STOPBITS:
            tty_.bStopBits = LOWORD(lParam) & 0xFF;
            return 0;
        case SVRREQ_BAUDRATE:
            tty_.wBaudRate = LOWORD(lParam);
            return 0;
        case SVRREQ_PARITY:
            tty_.bParity = LOWORD(lParam) & 0xFF;
            return 0;
        case SVRREQ_SHUTDOWN:
            if (record_->bIsConnected) HANGUP(record_.get());
            PostMessage(hwnd_, WM_CLOSE, 0, 0);
            return 0;
        case SVRREQ_REGISTER:
            record_->hCli = LOWORD(lParam);
            return 0;
        case 1:
            return 0;
        default:
            return PassToEngine(WM_SVRREQUEST, wParam, lParam);
    }
}

bool TestHost::OpenConnection() {
    std::string name = "COM" + std::to_string(tty_.bPort);
    int id = OpenComm(name.c_str(), kQueueSize, kQueueSize);
    if (id < 0) return false;
    tty_.idComDev = static_cast<int16_t>(id);
    DCB dcb;
    GetCommState(id, &dcb);
    dcb.Id = static_cast<BYTE>(id);
    dcb.BaudRate = tty_.wBaudRate;
    dcb.ByteSize = tty_.bByteSize;
    dcb.Parity = tty_.bParity;
    dcb.StopBits = tty_.bStopBits;
    if (SetCommState(&dcb) != 0) {
        CloseComm(id);
        return false;
    }
    tty_.fConnected = 1;
    if (options_.notifyThreshold > 0)
        EnableCommNotification(id, hwnd_, options_.notifyThreshold, -1);
    EscapeCommFunction(id, SETDTR);
    return true;
}

void TestHost::CloseConnection() {
    if (!tty_.fConnected) return;
    EnableCommNotification(tty_.idComDev, 0, -1, -1);
    EscapeCommFunction(tty_.idComDev, CLRDTR);
    CloseComm(tty_.idComDev);
    tty_.fConnected = 0;
}

void TestHost::Poll() {
    if (!record_->bIsConnected || !tty_.fConnected) return;
    COMSTAT stat;
    GetCommError(tty_.idComDev, &stat);
    if (stat.cbInQue > 0) SendMessage(hwnd_, WM_COMMNOTIFY, tty_.idComDev, CN_RECEIVE);
}

void TestHost::ReadPort() {
    char block[kReadBlock];
    for (;;) {
        int read = ReadComm(tty_.idComDev, block, sizeof block);
        if (read < 0) {
            read = -read;
            ClearCommErrors(tty_.idComDev);
        }
        if (read <= 0) return;
        handedOn.append(block, read);
        if (record_->lpfnOutProc)
            record_->lpfnOutProc(record_.get(), block, static_cast<int16_t>(read));
    }
}

LRESULT TestHost::PassToEngine(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (EngineWndProc proc = EngineWindowProc())
        return proc(record_.get(), hwnd_, msg, wParam, lParam);
    return msg == WM_SVRREQUEST ? 0 : DefWindowProc(hwnd_, msg, wParam, lParam);
}
