// The entry of the window library that the moneta program loads when it opens
// its window (and only then).
#pragma once

#define MONETA_WINDOW_EXPORT __attribute__((visibility("default")))

/// Told on standard error when no display can be reached.
inline constexpr const char* kNoDisplayMessage =
    "moneta: cannot open the window: no display could be reached (is DISPLAY or "
    "WAYLAND_DISPLAY set?).\n"
    "The command-line modes work without one; see 'moneta --help'.\n";

/// Name of the entry, for dlsym.
inline constexpr const char* kWindowMainName = "MonetaWindowMain";

/// Runs the window: the desktop application, one copy per session; returns the exit status.
extern "C" MONETA_WINDOW_EXPORT int MonetaWindowMain(int argc, char** argv);
using WindowMainFunction = int (*)(int argc, char** argv);
