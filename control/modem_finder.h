// SPDX-License-Identifier: GPL-3.0-or-later
// The modem finder behind the log-on dialog's "&Find Modem" button: tries the
// ports COM1 to COM4, two passes over four speeds each, with a reset command,
// every step a property write or read of the dialog's control instance, so the
// port handling and the modem conversation are the host's and the engine's.
#pragma once

#include <cstdint>

#include "include/tazuv.h"
#include "platform/types.h"

namespace tazuv {

constexpr int32_t kModemAnswered = -2;
constexpr int32_t kModemSilent = -1;
constexpr int32_t kPortUnavailable = -3;

/// Tests one port (counted from 1) at one rate code: kModemAnswered,
/// kModemSilent, or kPortUnavailable when the port could not be opened.
int32_t TestPortAtBaud(tagTAZUCLI* lpTazuCli, uint16_t wPort, int32_t lBaud);
/// Searches; kModemAnswered with the port index (from 0) in *wPort and the speed
/// (14400, 9600, 2400 or 1200) in *lBaud, or kModemSilent when none answered.
/// The time-out is 40 seconds afterwards either way.
int32_t FindModem(tagTAZUCLI* lpTazuCli, uint16_t* wPort, int32_t* lBaud);
/// The button's handling: the "Modem" box while searching; on success the
/// message of string 843 and the found port and speed selected in the lists.
uint16_t LoginDlgProc_WM_COMMAND_IDC_FINDMODEM(tagTAZUCLI* lpTazuCli, HWND hDlg, UINT uMsg,
                                               WPARAM wParam, LPARAM lParam);

}  // namespace tazuv
