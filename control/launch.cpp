// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/control_proc.h"
#include "include/tazu.h"
#include "platform/window.h"
#include "platform/winexec.h"

namespace tazuv {
namespace {

constexpr uint16_t kRequestHeapSize = 0x4000;
constexpr char kHostProgram[] = "TAZU.EXE";
constexpr UINT kFirstSuccess = 32;

void DropHeap(tagTAZUCLI* cli) {
    if (cli->wMem) IMEMKILLHEAP(cli->wMem);
    cli->wMem = 0;
    cli->wHeap = 0;
}

}  // namespace

int16_t LaunchTazu(tagTAZUCLI* cli, HWND hThis) {
    if (cli->wMem || cli->wHeap) DropHeap(cli);
    if (!IMEMINITHEAP(&cli->wMem, &cli->wHeap, kRequestHeapSize) || !cli->wHeap) {
        cli->wMem = cli->wHeap = 0;
        return 0;
    }
    // The host's own window, not the session's active one: other controls may be
    // starting their hosts at the same moment.
    HWND started = 0;
    if (WinExecWindow(kHostProgram, SW_SHOWMINIMIZED, &started) < kFirstSuccess || !started) {
        DropHeap(cli);
        return 0;
    }
    cli->hTTY = started;
    SetFocus(hThis);
    ShowWindow(cli->hTTY, SW_HIDE);
    // Sent, not posted: the host serves a sent message before the posted ones it
    // has queued, so a read right after creation would otherwise overtake the
    // registration and be refused as coming from no client.
    SendMessage(cli->hTTY, WM_SVRREQUEST, SVRREQ_REGISTER, LPARAM(MAKELONG(hThis, 0)));
    cli->bBlock = 1;
    return 1;
}

}  // namespace tazuv
