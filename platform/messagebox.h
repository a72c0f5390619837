// SPDX-License-Identifier: GPL-3.0-or-later
// The message box service. Tests install a scripted answerer; the GUI library
// (platform/gui) installs the presenter that shows a real box when it is loaded.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

/// Shows text with title and the buttons and icon of flags; returns the button
/// pressed (IDOK, IDYES, ...). With an answerer installed, nothing is shown: the
/// answerer's result is returned. Without answerer and presenter (a process
/// without the GUI library) nothing is shown and the answer is 0.
int MessageBox(HWND owner, const char* text, const char* title, UINT flags);

/// The answer of the default button of flags (MB_DEFBUTTON2/3 or the first button).
int DefaultMessageBoxAnswer(UINT flags);
/// The position of the default button of flags among `buttons` buttons.
int DefaultMessageBoxButton(UINT flags, int buttons);

using MessageBoxAnswerer =
    std::function<int(const std::string& text, const std::string& title, UINT flags)>;
/// Installs (or, with an empty function, removes) the scripted answerer.
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

/// Shows a box on screen and answers the button pressed.
using MessageBoxPresenter = int (*)(HWND owner, const char* text, const char* title, UINT flags);
/// Installs the presenter (the GUI library does, when it is loaded); null removes it.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

#pragma GCC visibility pop
