// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_comm.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/server_state.h"
#include "host/tty_face.h"
#include "host/tty_screen.h"
#include "host/tty_strings.h"
#include "include/tazu.h"
#include "platform/comm.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace {

constexpr char kXon = 0x11, kXoff = 0x13;
constexpr int kMaxErrorClears = 16;
constexpr int kPortsOffered = 9;
constexpr int kStallRoundMs = 50;
constexpr int kMaxStalledRounds = 100;  // a device that takes nothing for 5 s has stopped

/// Clears the port's error state; the queue status of the last look, when asked.
void ClearErrors(int idComDev, COMSTAT* stat = nullptr) {
    COMSTAT scratch;
    for (int i = 0; i < kMaxErrorClears && GetCommError(idComDev, &scratch) > 0; ++i) {
    }
    if (stat) *stat = scratch;
}

void ShowConnected(HWND hWnd, bool open) {
    EnableTTYMenuItem(hWnd, IDM_DISCONNECT, open);
    EnableTTYMenuItem(hWnd, IDM_CONNECT, !open);
}

/// Reads a block and writes it; false when nothing was read or the record went.
bool MoveOneBlock(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || !info->fConnected) return false;
    char block[kReadBlockSize];
    int16_t read = ReadCommBlock(hWnd, block, kReadBlockSize);
    if (read <= 0) return false;
    WriteTTYBlock(hWnd, block, read);
    UpdateTTYWindow(hWnd);
    return true;
}

/// Blocks until the device can take more output, at most one round.
void WaitForTransmitRoom(int idComDev) {
    pollfd p{CommFileDescriptor(idComDev), POLLOUT, 0};
    if (p.fd >= 0) poll(&p, 1, kStallRoundMs);
}

bool MessageWaiting(HWND hWnd) {
    MSG msg;
    return PeekMessage(&msg, hWnd, 0, 0, PM_NOREMOVE) != FALSE;
}

}  // namespace

uint16_t OpenConnection(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    std::string name = TTYPortName(info->bPort);
    int id = OpenComm(name.c_str(), kCommQueueSize, kCommQueueSize);
    if (id < 0) return 0;
    info->idComDev = int16_t(id);
    if (!SetupConnection(hWnd)) {
        info->fConnected = 0;
        CloseComm(id);
        return 0;
    }
    info->fConnected = 1;
    if (info->fUseCNReceive) {
        EnableCommNotification(id, hWnd, kReadBlockSize, -1);
    } else {
        SetCommEventMask(id, EV_RXCHAR);
        EnableCommNotification(id, hWnd, -1, -1);
    }
    EscapeCommFunction(id, SETDTR);
    // The caret belongs to the window with the focus only.
    if (GetFocus() == hWnd) SetTTYFocus(hWnd);
    ShowConnected(hWnd, true);
    return 1;
}

uint16_t SetupConnection(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    DCB dcb;
    if (GetCommState(info->idComDev, &dcb) != 0) return 0;
    dcb.BaudRate = info->wBaudRate;
    dcb.ByteSize = info->bByteSize;
    dcb.Parity = info->bParity;
    dcb.StopBits = info->bStopBits;
    const bool dtrDsr = info->bFlowCtrl & kFlowDtrDsr;
    const bool rtsCts = info->bFlowCtrl & kFlowRtsCts;
    const bool xonXoff = info->bFlowCtrl & kFlowXonXoff;
    dcb.fOutxDsrFlow = dtrDsr;
    dcb.fOutxCtsFlow = rtsCts;
    dcb.fOutX = dcb.fInX = xonXoff;
    dcb.XonChar = kXon;
    dcb.XoffChar = kXoff;
    dcb.fDtrDisable = false;
    dcb.fRtsDisable = false;
    return SetCommState(&dcb) == 0 ? 1 : 0;
}

uint16_t CloseConnection(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info) return 0;
    if (info->fConnected) {
        EnableCommNotification(info->idComDev, 0, -1, -1);
        KillTTYFocus(hWnd);
        EscapeCommFunction(info->idComDev, CLRDTR);
        CloseComm(info->idComDev);
        info->fConnected = 0;
    }
    ShowConnected(hWnd, false);
    return 1;
}

uint16_t ProcessCOMMNotification(HWND hWnd, WPARAM /*wParam*/, LPARAM lParam) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || !info->fConnected) return 0;
    if (info->fUseCNReceive) {
        if (lParam != kNotifyReceive) return 0;
        for (;;) {
            MoveOneBlock(hWnd);
            info = GetTTYInfo(hWnd);
            if (!info || !info->fConnected) break;
            COMSTAT stat;
            ClearErrors(info->idComDev, &stat);
            if (MessageWaiting(hWnd) && stat.cbInQue < unsigned(kReadBlockSize)) break;
            // An empty queue ends the round: the driver announces the next bytes,
            // and the poll finds them in any case.
            if (stat.cbInQue == 0) break;
        }
        return 1;
    }
    GetCommEventMask(info->idComDev, int(EV_RXCHAR));
    // Until the queue is empty: waiting on an empty queue for a message to
    // arrive would spin for a whole timer period.
    while (MoveOneBlock(hWnd)) {
    }
    return 1;
}

int16_t ReadCommBlock(HWND hWnd, char* lpszBlock, int16_t nMaxLength) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || !lpszBlock || nMaxLength <= 0) return 0;
    int read = ReadComm(info->idComDev, lpszBlock, nMaxLength);
    if (read < 0) {
        read = -read;
        ClearErrors(info->idComDev);
    }
    return int16_t(read);
}

uint16_t WriteCommByte(HWND hWnd, uint8_t bByte) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (info) WriteComm(info->idComDev, &bByte, 1);
    return 1;
}

uint16_t ProcessTTYCharacter(HWND hWnd, uint8_t bOut) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || !info->fConnected) return 0;
    WriteCommByte(hWnd, bOut);
    if (info->fLocalEcho) WriteTTYBlock(hWnd, reinterpret_cast<const char*>(&bOut), 1);
    return 1;
}

void PollTTYPort(HWND hWnd) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    if (!info || !lpTazuGbl->bIsConnected) return;
    COMSTAT stat;
    ClearErrors(info->idComDev, &stat);
    if (stat.cbInQue > 0) SendMessage(hWnd, WM_COMMNOTIFY, WPARAM(info->idComDev), kNotifyReceive);
}

LRESULT WriteTTYRequest(HWND hWnd, LPARAM lParam) {
    tagTTYINFO* info = GetTTYInfo(hWnd);
    auto* cw = reinterpret_cast<const tagCOMMWRITE*>(lParam);
    if (!info || !info->fConnected || !cw || !cw->lpBlock || cw->sLen <= 0) return 0;
    // A block larger than the transmit queue has room for waits for the line to
    // take it, instead of losing its end.
    const char* next = cw->lpBlock;
    int left = cw->sLen;
    for (int stalled = 0; left > 0 && stalled < kMaxStalledRounds;) {
        int written = WriteComm(info->idComDev, next, left);
        int taken = written < 0 ? -written : written;
        next += taken;
        left -= taken;
        if (left == 0) break;
        stalled = taken > 0 ? 0 : stalled + 1;
        ClearErrors(info->idComDev);
        WaitForTransmitRoom(info->idComDev);
    }
    return 0;
}

int HighestTTYPort(const tagTTYINFO* info) {
    int highest = kPortsOffered;
    if (info && info->bPort > highest) highest = info->bPort;
    // A port the user mapped in [ports] of win.ini is offered too.
    char keys[4096];
    DWORD length = GetProfileString("ports", nullptr, "", keys, sizeof keys);
    for (const char* key = keys; key < keys + length && *key; key += std::strlen(key) + 1) {
        std::string name = key;
        if (name.size() > 3 && (name[0] | 0x20) == 'c' && (name[1] | 0x20) == 'o' &&
            (name[2] | 0x20) == 'm') {
            int number = std::atoi(name.c_str() + 3);
            if (number > highest && number <= 255) highest = number;
        }
    }
    return highest;
}
