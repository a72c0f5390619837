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
