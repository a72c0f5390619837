// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's window library (libmoneta_window.so, beside the program).
// The program loads the library only to open the window, so its command-line
// modes start with Qt Core alone and load no GUI library.
#pragma once

/// The library's entry: runs the window's event loop and answers the exit code.
extern "C" int MonetaWindowMain(int argc, char** argv);
/// The entry's name, as the program looks it up.
inline constexpr const char* kMonetaWindowEntry = "MonetaWindowMain";
/// The library's file name.
inline constexpr const char* kMonetaWindowLibrary = "libmoneta_window.so";
/// Told on standard error when no display can be reached.
inline constexpr const char* kNoDisplayMessage =
    "moneta: cannot open the window: no display could be reached (is DISPLAY or "
    "WAYLAND_DISPLAY set?).\n"
    "The command-line modes work without one; see 'moneta --help'.\n";
