// SPDX-License-Identifier: GPL-3.0-or-later
// The control's dialogs, built from resource tables: every control of a dialog
// with its id, kind, text, and position and size in dialog units, which are
// converted with the dialog font's metrics (a horizontal unit is a quarter of
// the font's average character width, a vertical one an eighth of its height).
//
// A dialog is a platform window whose face is a Qt dialog. Its procedure gets
// WM_INITDIALOG (lParam: the creation parameter) and WM_COMMAND with the id of a
// pressed button; Esc and closing the window arrive as IDCANCEL (2), Enter as a
// click of the default button. Qt's own dialog keyboard handling (tab order,
// arrow keys, mnemonics) serves the window, so no message needs the old
// IsDialogMessage step.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

class QWidget;

namespace tazuv {

enum class ItemKind {
    DefPushButton,
    PushButton,
    GroupBox,
    AutoRadio,
    Edit,
    PasswordEdit,
    Text,
    CentredText,
    DropDownList,
    Icon,
};

struct DialogItem {
    int id;
    ItemKind kind;
    const char* text;
    int x, y, cx, cy;
    bool tabStop;
};

struct DialogTemplate {
    const char* caption;
    int cx, cy;
    const char* fontName;
    int pointSize;
    const DialogItem* items;
    size_t count;
};

/// A dialog procedure: TRUE when it handled the message.
using DLGPROC = uint16_t (*)(uint16_t hDlg, uint32_t msg, uint16_t wParam, intptr_t lParam);

/// Creates the dialog modelessly, owned by owner's face (or the application's
/// active window), sends WM_INITDIALOG with param, shows it and puts the focus on
/// its first tab stop. 0 when it could not be made.
HWND CreateDialogParam(const DialogTemplate& dialog, HWND owner, DLGPROC proc, LPARAM param);

/// The Qt widget of dialog item id, nullptr if none.
QWidget* GetDlgItem(HWND hDlg, int id);
/// Text of an edit field or other item, empty if none.
std::string GetDlgItemText(HWND hDlg, int id);
void SetDlgItemText(HWND hDlg, int id, const std::string& text);
/// Checks radio button check and unchecks the others of ids first..last.
void CheckRadioButton(HWND hDlg, int first, int last, int check);
bool IsDlgButtonChecked(HWND hDlg, int id);

/// Drop-down lists: append an item; the selected position (-1: none); select a
/// position (-1: none); the text of a position (empty outside the list).
void ComboAddString(HWND hDlg, int id, const std::string& text);
int ComboGetCurSel(HWND hDlg, int id);
void ComboSetCurSel(HWND hDlg, int id, int index);
int ComboGetCount(HWND hDlg, int id);
std::string ComboGetText(HWND hDlg, int id, int index);

}  // namespace tazuv
