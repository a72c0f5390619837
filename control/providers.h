// SPDX-License-Identifier: GPL-3.0-or-later
// The online providers the log-on dialog offers, one row each: the name, the
// service plug-in library the control binds for it (the Provider property), the
// word that stands for it under PROVIDER in the profile file, and its radio
// button (label, id, place) with the mark printed after it.
//
// The first row is the choice when the profile names none; the row marked as
// the fallback is the choice for a word that matches no row exactly (words match
// with case). A new provider is a row here and its plug-in's own folder.
#pragma once

#include <cstddef>
#include <string>

#include "control/dialog_template.h"

namespace tazuv {

struct Provider {
    const char* name;         ///< shown to people, e.g. "CompuServe"
    const char* library;      ///< the plug-in library written as Provider
    const char* profileWord;  ///< kept under PROVIDER of the profile file
    DialogItem button;        ///< its radio button; the label is the button's text
    DialogItem mark;          ///< the text after the button; none when its text is null
    bool fallback;            ///< chosen by a profile word that matches no row
};

/// A table of providers: rows in the order their buttons are made.
struct Providers {
    const Provider* rows;
    size_t count;

    const Provider* begin() const { return rows; }
    const Provider* end() const { return rows + count; }
    /// The row a PROVIDER word chooses: the first row for an empty word, the row
    /// whose word it is exactly, else the fallback row (the last row if none is).
    const Provider& ForProfileWord(const std::string& word) const;
    /// The fallback row (the last row if none is marked).
    const Provider& Fallback() const;
};

/// The providers of the control: CompuServe and Delphi Internet.
const Providers& BuiltInProviders();

}  // namespace tazuv
