// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/login_dialog.h"

#include <iterator>
#include <vector>

#include "control/dialog_template.h"
#include "control/model.h"
#include "control/modem_finder.h"
#include "control/providers.h"
#include "control/strings.h"
#include "platform/ascii.h"
#include "platform/profile.h"
#include "platform/window.h"

namespace tazuv {
namespace {

constexpr int kLoginDialog = 106;
// Includes the terminating NUL, so an entry is read back with at most 39 characters.
constexpr int kProfileBuffer = 40;

// The dialog's own items; the providers' buttons and marks go in between.
constexpr DialogItem kItemsBeforeButtons[] = {
    {IDC_OK, ItemKind::DefPushButton, "OK", 18, 115, 50, 14, true},
    {IDC_CANCEL, ItemKind::PushButton, "Cancel", 71, 115, 50, 14, true},
    {IDC_PROVIDERGROUP, ItemKind::GroupBox, "&Online Provider", 17, 63, 154, 26, false},
};
constexpr DialogItem kItemsBeforeMarks[] = {
    {IDC_USERNAME, ItemKind::Edit, "", 89, 12, 78, 13, true},
    {IDC_PASSWORD, ItemKind::PasswordEdit, "", 89, 26, 78, 13, true},
    {IDC_PHONENUMBER, ItemKind::Edit, "", 89, 41, 78, 13, true},
    {-1, ItemKind::Text, "&Username:", 42, 15, 36, 8, false},
    {-1, ItemKind::Text, "&Password:", 42, 30, 35, 8, false},
    {-1, ItemKind::Text, "Phone &Number:", 26, 44, 53, 8, false},
};
constexpr DialogItem kItemsAfterMarks[] = {
    {IDC_BAUDRATE, ItemKind::DropDownList, "", 61, 94, 40, 50, true},
    {IDC_PORT, ItemKind::DropDownList, "", 132, 94, 33, 50, true},
    {-1, ItemKind::Text, "Po&rt:", 116, 97, 15, 8, false},
    {-1, ItemKind::Text, "&Baud Rate:", 23, 97, 37, 8, false},
    {IDC_FINDMODEM, ItemKind::PushButton, "&Find Modem", 124, 115, 50, 14, true},
    {-1, ItemKind::Icon, "IDI_ICON1", 13, 6, 18, 20, false},
};

/// The dialog's items in resource order, with a button (and mark) per provider.
std::vector<DialogItem> LoginItems(const Providers& providers) {
    std::vector<DialogItem> items(std::begin(kItemsBeforeButtons), std::end(kItemsBeforeButtons));
    for (const Provider& row : providers) items.push_back(row.button);
    items.insert(items.end(), std::begin(kItemsBeforeMarks), std::end(kItemsBeforeMarks));
    for (const Provider& row : providers)
        if (row.mark.text) items.push_back(row.mark);
    items.insert(items.end(), std::begin(kItemsAfterMarks), std::end(kItemsAfterMarks));
    return items;
}

// Baud list positions and their rate codes; the list reads 56000 first.
constexpr int kBaudStrings[] = {810, 807, 806, 804, 803};
// Runs parallel to kBaudStrings: a new rate must go into both at the same position.
constexpr int32_t kBaudCodes[] = {0xFF1F, 0xFF17, 0xFF16, 0xFF14, 0xFF13};
constexpr int32_t kNoBaudCode = 0xFF14;
// The position plus one is the port number that OnOk writes.
constexpr int kPortStrings[] = {835, 836, 837, 838};

int16_t bLoopGbl = 0;  // -1 while a dialog runs, 1 after OK, 0 after Cancel
tagTAZUCLI* lpTazuCli = nullptr;
HWND runningDialog = 0;
const Providers* providersGbl = nullptr;  // the running dialog's providers

const Providers& OfferedProviders() {
    return providersGbl ? *providersGbl : BuiltInProviders();
}

void CheckProvider(HWND hDlg, const Provider& chosen) {
    for (const Provider& row : OfferedProviders())
        CheckRadioButton(hDlg, row.button.id, row.button.id, chosen.button.id);
}

/// The provider whose button is checked; the fallback row when none is.
const Provider& CheckedProvider(HWND hDlg) {
    for (const Provider& row : OfferedProviders())
        if (IsDlgButtonChecked(hDlg, row.button.id)) return row;
    return OfferedProviders().Fallback();
}

// Applied both to what is saved and to what is written to the client, so the two agree.
std::string Cut(std::string text) {
    if (text.size() > kMaxFieldChars) text.resize(kMaxFieldChars);
    return text;
}

// A missing entry and an empty one both give an empty text.
std::string ReadEntry(const char* key) {
    char buffer[kProfileBuffer] = {};
    GetPrivateProfileString(kProfileSection, key, "", buffer, sizeof buffer, kProfileFile);
    return buffer;
}

// Ends the dialog with outcome; the loop waiting for a message is woken.
void EndDialog(HWND hDlg, int16_t outcome) {
    // The outcome is set before the window goes, so the loop stops at its next test.
    bLoopGbl = outcome;
    DestroyWindow(hDlg);
    PostMessage(0, WM_NULL, 0, 0);
}

void InitDialog(HWND hDlg) {
    for (int id : kBaudStrings) ComboAddString(hDlg, IDC_BAUDRATE, LoadControlString(id));
    for (int id : kPortStrings) ComboAddString(hDlg, IDC_PORT, LoadControlString(id));
    CheckProvider(hDlg, *OfferedProviders().begin());
    LoadProfile(hDlg);
}

uint16_t OnOk(HWND hDlg) {
    SaveProfile(hDlg);
    const Provider& provider = CheckedProvider(hDlg);
    std::string username = Cut(GetDlgItemText(hDlg, IDC_USERNAME));
    std::string phone = Cut(GetDlgItemText(hDlg, IDC_PHONENUMBER));
    std::string password = Cut(GetDlgItemText(hDlg, IDC_PASSWORD));
    int32_t baud = BaudRateCode(ComboGetCurSel(hDlg, IDC_BAUDRATE));
    int32_t port = ComboGetCurSel(hDlg, IDC_PORT) + 1;
    tagTAZUCLI* cli = lpTazuCli;
    TZPROVIDER(cli, nullptr, provider.library);
    TZUSERNAME(cli, nullptr, username.c_str());
    TZPHONENUMBER(cli, nullptr, phone.c_str());
    TZPASSWORD(cli, nullptr, password.c_str());
    TZBAUDRATE(cli, nullptr, baud);
    TZPORT(cli, nullptr, port);
    EndDialog(hDlg, 1);
    return 1;
}

uint16_t OnCancel(HWND hDlg) {
    EndDialog(hDlg, 0);
    return 0;
}

}  // namespace

// Position 0 gives 0xFF1F and position 4 gives 0xFF13; -1 (nothing selected) and 5 are outside the
// table and give 0xFF14.
int32_t BaudRateCode(int position) {
    if (position < 0 || position >= int(sizeof kBaudCodes / sizeof kBaudCodes[0]))
        return kNoBaudCode;
    return kBaudCodes[position];
}

int16_t LoginDialogBox(tagTAZUCLI* cli) {
    return LoginDialogBoxFor(BuiltInProviders(), cli);
}

int16_t LoginDialogBoxFor(const Providers& providers, tagTAZUCLI* cli) {
    if (runningDialog || providers.count == 0) return 0;
    providersGbl = &providers;
    int16_t outcome = DoLoginDialogBox(hmodDLL, kLoginDialog, GetActiveWindow(),
                                       reinterpret_cast<void*>(&LOGINDLGPROC), cli);
    providersGbl = nullptr;
    return outcome;
}

int16_t DoLoginDialogBox(HMODULE, int templateId, HWND hWnd, void* lpProcInstance,
                         tagTAZUCLI* cli) {
    if (templateId != kLoginDialog || runningDialog) return -1;
    bLoopGbl = -1;
    const std::vector<DialogItem> items = LoginItems(OfferedProviders());
    const DialogTemplate dialog = {"Log on", 185,          134,         "MS Sans Serif",
                                   8,        items.data(), items.size()};
    HWND hDlg =
        CreateDialogParam(dialog, hWnd, reinterpret_cast<DLGPROC>(lpProcInstance), LPARAM(cli));
    if (!hDlg) return -1;
    runningDialog = hDlg;
    MSG msg;
    while (bLoopGbl < 0 && PeekMessage(&msg, hDlg, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    while (bLoopGbl < 0) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The application is quitting: end as Cancel, leave the quit to its loop.
            EndDialog(hDlg, 0);
            PostQuitMessage(int(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    runningDialog = 0;
    lpTazuCli = nullptr;
    return bLoopGbl;
}

// Ends the dialog as Cancel, but only if it belongs to cli. The pointer is cleared first, so
// nothing that runs during the destruction finds the client through it.
void CancelLoginDialogOf(const tagTAZUCLI* cli) {
    if (runningDialog && lpTazuCli == cli) {
        lpTazuCli = nullptr;
        EndDialog(runningDialog, 0);
    }
}

HWND RunningLoginDialog() {
    return runningDialog;
}

void LoadProfile(HWND hDlg) {
    SetComboText(hDlg, IDC_BAUDRATE, "9600");
    SetComboText(hDlg, IDC_PORT, "COM1");
    CheckProvider(hDlg, OfferedProviders().ForProfileWord(ReadEntry("PROVIDER")));
    if (std::string phone = ReadEntry("PHONENUMBER"); !phone.empty())
        SetDlgItemText(hDlg, IDC_PHONENUMBER, phone);
    if (std::string user = ReadEntry("USERNAME"); !user.empty())
        SetDlgItemText(hDlg, IDC_USERNAME, user);
    if (std::string port = ReadEntry("PORT"); !port.empty()) SetComboText(hDlg, IDC_PORT, port);
    if (std::string baud = ReadEntry("BAUDRATE"); !baud.empty())
        SetComboText(hDlg, IDC_BAUDRATE, baud);
}

void SaveProfile(HWND hDlg) {
    SaveEdit(hDlg, IDC_USERNAME, "USERNAME");
    SaveEdit(hDlg, IDC_PHONENUMBER, "PHONENUMBER");
    WritePrivateProfileString(kProfileSection, "PROVIDER", CheckedProvider(hDlg).profileWord,
                              kProfileFile);
    SaveCombo(hDlg, IDC_BAUDRATE, "BAUDRATE");
    SaveCombo(hDlg, IDC_PORT, "PORT");
}

// An emptied field is stored as an empty entry, which LoadProfile treats like a missing one.
void SaveEdit(HWND hDlg, int wCtl, const char* lpszEntry) {
    std::string text = Cut(GetDlgItemText(hDlg, wCtl));
    WritePrivateProfileString(kProfileSection, lpszEntry, text.c_str(), kProfileFile);
}

void SaveCombo(HWND hDlg, int wCtl, const char* lpszEntry) {
    int selected = ComboGetCurSel(hDlg, wCtl);
    // With nothing selected the earlier profile entry stays.
    if (selected < 0) return;
    std::string text = ComboGetText(hDlg, wCtl, selected);
    // Only a text that ReadEntry can return whole is saved: 39 characters and the NUL just fit its
    // buffer.
    if (text.size() < kProfileBuffer)
        WritePrivateProfileString(kProfileSection, lpszEntry, text.c_str(), kProfileFile);
}

// Selects the first entry equal to szText as a whole, ignoring ASCII case; without a match nothing
// stays selected.
void SetComboText(HWND hDlg, int wCtl, const std::string& szText) {
    std::string wanted = AsciiLowered(szText);
    for (int i = 0; i < ComboGetCount(hDlg, wCtl); ++i) {
        if (AsciiLowered(ComboGetText(hDlg, wCtl, i)) == wanted) {
            ComboSetCurSel(hDlg, wCtl, i);
            return;
        }
    }
    ComboSetCurSel(hDlg, wCtl, -1);
}

}  // namespace tazuv

using namespace tazuv;

// Returning 1 for WM_INITDIALOG makes CreateDialogParam focus the first tab stop; 0 passes a
// message on to the default handling.
uint16_t LOGINDLGPROC(uint16_t hDlg, uint32_t uMsg, uint16_t wParam, intptr_t lParam) {
    if (uMsg == WM_INITDIALOG) {
        // The client arrives only with this message and must be kept for the commands that follow.
        lpTazuCli = reinterpret_cast<tagTAZUCLI*>(lParam);
        InitDialog(hDlg);
        return 1;
    }
    if (uMsg != WM_COMMAND) return 0;
    switch (wParam) {
        case IDC_OK:
            return OnOk(hDlg);
        case IDC_CANCEL:
            return OnCancel(hDlg);
        case IDC_FINDMODEM:
            return LoginDlgProc_WM_COMMAND_IDC_FINDMODEM(lpTazuCli, hDlg, uMsg, wParam, lParam);
        default:
            return 0;
    }
}
