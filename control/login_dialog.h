// SPDX-License-Identifier: GPL-3.0-or-later
// The "Log on" dialog: asks for provider, user name, password, phone number,
// baud rate and port when a Login write finds no password given. It is filled
// from section LOGIN of "CORVANE.INI" in the Windows directory, and on OK saves
// everything but the password there and writes Provider, Username, PhoneNumber,
// Password, BaudRate and Port into the control instance, in that order.
//
// Only one log-on dialog runs at a time: a Login write made while one is up is
// refused (nothing is sent). The dialog's loop waits for the next message; it
// dispatches the application's messages, so the application stays responsive,
// and costs no processor time while the user does nothing.
#pragma once

#include <string>

#include "include/tazuv.h"
#include "platform/library.h"
#include "platform/types.h"

namespace tazuv {

struct Providers;

/// Dialog item ids.
enum LoginItem : int {
    IDC_OK = 1,
    IDC_CANCEL = 2,
    IDC_COMPUSERVE = 1001,
    IDC_DELPHI = 1002,
    IDC_USERNAME = 1003,
    IDC_PASSWORD = 1004,
    IDC_PHONENUMBER = 1005,
    IDC_PROVIDERGROUP = 1008,
    IDC_BAUDRATE = 1011,
    IDC_PORT = 1012,
    IDC_FINDMODEM = 1013,
};

constexpr char kProfileFile[] = "CORVANE.INI";
constexpr char kProfileSection[] = "LOGIN";
/// Longest text taken from a field or the profile.
constexpr size_t kMaxFieldChars = 39;

/// Shows the dialog for one instance, owned by the active window, and waits for
/// it: 1 OK, 0 Cancel (or refused: another log-on dialog is running), -1 when
/// the dialog could not be made.
int16_t LoginDialogBox(tagTAZUCLI* lpTazuCli);
/// As LoginDialogBox, offering these providers instead of the control's own.
int16_t LoginDialogBoxFor(const Providers& providers, tagTAZUCLI* lpTazuCli);
/// Runs a dialog with its own loop until OK or Cancel; answers bLoopGbl.
int16_t DoLoginDialogBox(HMODULE hInstance, int templateId, HWND hWnd, void* lpProcInstance,
                         tagTAZUCLI* lpTazuCli);
/// Ends a running log-on dialog of this instance as Cancel (its control goes).
void CancelLoginDialogOf(const tagTAZUCLI* lpTazuCli);
/// The running log-on dialog's window, 0 if none.
HWND RunningLoginDialog();

/// Fills the dialog from the profile file.
void LoadProfile(HWND hDlg);
/// Writes the dialog's values (never the password) to the profile file.
void SaveProfile(HWND hDlg);
/// Writes the first 39 characters of an edit field under key of section LOGIN.
void SaveEdit(HWND hDlg, int wCtl, const char* lpszEntry);
/// Writes the selected item of a list under key, if one is selected and shorter than 40.
void SaveCombo(HWND hDlg, int wCtl, const char* lpszEntry);
/// Selects the list item equal to szText ignoring case; none when there is no such item.
void SetComboText(HWND hDlg, int wCtl, const std::string& szText);

/// The rate code of a baud list position (0xFF14 for no selection).
int32_t BaudRateCode(int position);

}  // namespace tazuv
