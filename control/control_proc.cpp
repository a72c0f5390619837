// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/control_proc.h"

#include <cstring>

#include "control/host_watch.h"
#include "control/login_dialog.h"
#include "control/property_table.h"
#include "control/transport.h"
#include "include/tazu.h"
#include "platform/gui/custom_control.h"
#include "platform/window.h"

namespace tazuv {

int16_t bPassword = 0;

namespace {

constexpr uint16_t kCompleteEvent = 1;

// The type of the value decides how many bytes are written at the caller's address, so each read
// case must pass exactly the width its property has. A null place is skipped.
template <typename T>
void Store(LPARAM place, T value) {
    if (place) std::memcpy(reinterpret_cast<void*>(place), &value, sizeof value);
}

int32_t Default(HCTL hCtl, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CtlDefControlProc(hCtl, hWnd, msg, wParam, lParam);
}

// Visible means minimised here, never restored. Focus goes back to the control window in both
// cases, even when there is no host.
void ShowServer(tagTAZUCLI* cli, HWND hWnd, bool visible) {
    if (cli->hTTY) ShowWindow(cli->hTTY, visible ? SW_SHOWMINIMIZED : SW_HIDE);
    SetFocus(hWnd);
}

// The flag is cleared after the write, so one Password write covers one Login; the next Login asks
// again. A cancelled dialog returns before anything is sent.
void LoginWrite(tagTAZUCLI* cli, int32_t value) {
    if (bPassword == 0 && LoginDialogBox(cli) == 0) return;  // cancelled or refused
    SetPropLong(cli, TAZU_PROP_LOGIN, value);
    bPassword = 0;
}

int32_t WriteProperty(tagTAZUCLI* cli, HCTL hCtl, HWND hWnd, WPARAM index, LPARAM lParam) {
    const PropertyRow* row = FindPropertyRow(index);
    if (!row) return Default(hCtl, hWnd, CTLM_SETPROPERTY, index, lParam);
    auto text = reinterpret_cast<const char*>(lParam);
    switch (row->write) {
        case WriteCode::Password:
            bPassword = 1;
            SetPropString(cli, index, text);
            break;
        // A new provider voids a password given earlier, so the next Login write opens the dialog.
        case WriteCode::Provider:
            bPassword = 0;
            SetPropString(cli, index, text);
            break;
        case WriteCode::S:
            SetPropString(cli, index, text);
            break;
        case WriteCode::N:
            SetPropLong(cli, index, int32_t(lParam));
            break;
        // The low word is widened without its sign: -1 reaches the host as 65535.
        case WriteCode::N16:
            SetPropLong(cli, index, int32_t(LOWORD(uint32_t(lParam))));
            break;
        case WriteCode::Login:
            LoginWrite(cli, int32_t(lParam));
            break;
        // Only the low word counts, so 0x10000 stores 0. Any other nonzero low word is stored as
        // -1.
        case WriteCode::Block:
            cli->bBlock = LOWORD(uint32_t(lParam)) ? -1 : 0;
            break;
        case WriteCode::TransID:
            cli->wTransID = LOWORD(uint32_t(lParam));
            break;
        case WriteCode::ServerVisible:
            ShowServer(cli, hWnd, LOWORD(uint32_t(lParam)) != 0);
            break;
        // Accepted and dropped: the caller gets 0 and the default procedure never sees the write.
        case WriteCode::Ign:
            break;
        case WriteCode::Def:
        case WriteCode::None:
            return Default(hCtl, hWnd, CTLM_SETPROPERTY, index, lParam);
    }
    return 0;
}

// A number read with no host to answer yields 0, and LastError the host-gone code.
int32_t QueryNumber(tagTAZUCLI* cli, uint16_t index) {
    int32_t value = 0;
    if (GetPropLong(cli, index, &value)) return value;
    return index == TAZU_PROP_LASTERROR ? kHostGoneError : 0;
}

HSZ QueryText(tagTAZUCLI* cli, HCTL hCtl, uint16_t index) {
    uint32_t reply = 0;
    std::string text;
    if (GetPropString(cli, index, &reply) && TakeReplyString(reply, &text))
        return MakeReplyString(hCtl, text.c_str());
    return MakeNotAvailableString(hCtl);
}

int32_t ReadProperty(tagTAZUCLI* cli, HCTL hCtl, HWND hWnd, WPARAM index, LPARAM place) {
    const PropertyRow* row = FindPropertyRow(index);
    if (!row) return Default(hCtl, hWnd, CTLM_GETPROPERTY, index, place);
    switch (row->read) {
        // The host's 32 bits are the float's own representation, so they are copied, not
        // converted: 0x3F800000 reads as 1.0, where a cast would give 1065353216.
        case ReadCode::QR: {
            int32_t bits = QueryNumber(cli, index);
            float real;
            std::memcpy(&real, &bits, sizeof real);
            Store(place, real);
            break;
        }
        case ReadCode::QL:
            Store(place, QueryNumber(cli, index));
            break;
        case ReadCode::QS:
            Store(place, LOWORD(uint32_t(QueryNumber(cli, index))));
            break;
        case ReadCode::QT:
            Store(place, QueryText(cli, hCtl, index));
            break;
        case ReadCode::Block:
            Store(place, cli->bBlock);
            break;
        case ReadCode::TransID:
            Store(place, cli->wTransID);
            break;
        case ReadCode::Def:
        case ReadCode::None:
            return Default(hCtl, hWnd, CTLM_GETPROPERTY, index, place);
    }
    return 0;
}

void Created(tagTAZUCLI* cli, HCTL hCtl, HWND hWnd) {
    cli->hCtlWnd = hWnd;
    cli->hCtl = hCtl;
    if (cli->hTTY == 0) LaunchTazu(cli, hWnd);
}

// The dialog and the watch are ended before the host is told to go. The shutdown is posted, so
// destruction does not wait for the host to handle it.
void Destroyed(tagTAZUCLI* cli) {
    CancelLoginDialogOf(cli);
    StopWatchingHost(cli);
    if (cli->hTTY) PostMessage(cli->hTTY, WM_SVRREQUEST, SVRREQ_SHUTDOWN, 0);
}

// LaunchTazu leaves bBlock at 1, so no event fires until the program writes Block as 0.
void RaiseComplete(const tagTAZUCLI* cli, HCTL hCtl) {
    if (cli->bBlock == 0) CtlFireEvent(hCtl, kCompleteEvent, nullptr);
}

}  // namespace
}  // namespace tazuv

using namespace tazuv;

int32_t TAZUCTLPROC(tagTAZUCLI* cli, uint32_t hCtl, uint16_t hWnd, uint32_t msg, uint16_t wParam,
                    intptr_t lParam) {
    // A direct call without a record acts on an instance that has no host.
    tagTAZUCLI none{};
    // Only property messages get the blank record; whatever a write stores in it is gone on
    // return.
    if (!cli && (msg == CTLM_SETPROPERTY || msg == CTLM_GETPROPERTY)) cli = &none;
    if (!cli) return Default(hCtl, hWnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            Created(cli, hCtl, hWnd);
            return Default(hCtl, hWnd, msg, wParam, lParam);
        case WM_DESTROY:
            Destroyed(cli);
            return Default(hCtl, hWnd, msg, wParam, lParam);
        case WM_PAINT:
            PaintControl(hWnd);
            return Default(hCtl, hWnd, msg, wParam, lParam);
        case WM_WINDOWPOSCHANGING:
            if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam)) {
                pos->cx = kControlSize;
                pos->cy = kControlSize;
            }
            return 0;
        case WM_SVRCOMPLETE:
            RaiseComplete(cli, hCtl);
            return 0;
        case WM_TIMER:
            // Timers with another id go on to the default procedure.
            if (wParam != kHostWatchTimer) break;
            if (HostWatchFired(cli)) RaiseComplete(cli, hCtl);
            return 0;
        case CTLM_SETPROPERTY:
            return WriteProperty(cli, hCtl, hWnd, wParam, lParam);
        case CTLM_GETPROPERTY:
            return ReadProperty(cli, hCtl, hWnd, wParam, lParam);
        default:
            break;
    }
    return Default(hCtl, hWnd, msg, wParam, lParam);
}

int32_t TAZUMODELCTLPROC(uint32_t hCtl, uint16_t hWnd, uint32_t msg, uint16_t wParam,
                         intptr_t lParam) {
    auto* cli = static_cast<tagTAZUCLI*>(CtlInstanceData(hCtl));
    return TAZUCTLPROC(cli, hCtl, hWnd, msg, wParam, lParam);
}
