// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of moneta's online-update library (libmoneta_update.so, beside the
// program). `moneta --update` without a source drives the real client control,
// which sits on a form and so needs the widgets; the program loads them with
// this library only, and its other command-line modes start with Qt Core alone.
#pragma once

/// The library's entry: runs `moneta --update` and answers its exit status.
extern "C" int MonetaUpdateMain(int argc, char** argv);
/// The entry's name, as the program looks it up.
inline constexpr const char* kMonetaUpdateEntry = "MonetaUpdateMain";
/// The library's file name.
inline constexpr const char* kMonetaUpdateLibrary = "libmoneta_update.so";
