// SPDX-License-Identifier: GPL-3.0-or-later
// Loading one of moneta's own libraries (the window, the online update, the
// download): the program starts with Qt Core alone and brings the others in
// only for the mode that needs them.
#pragma once

#include <string>

namespace moneta {

/// Loads library (a file name, never a path) from beside the program (the
/// build) or from its private library folder (once installed), and answers
/// its entry named entryName; nullptr when neither place has a library that
/// loads and holds the entry, with why set to one line saying what went wrong.
/// A library once loaded stays loaded until the program ends.
void* LoadProgramLibraryEntry(const char* library, const char* entryName, std::string& why);

}  // namespace moneta
