// SPDX-License-Identifier: GPL-3.0-or-later
// Dynamic libraries: LoadLibrary / GetProcAddress / FreeLibrary over dlopen.
#pragma once

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

using HMODULE = uint16_t;
using FARPROC = void (*)();

/// Loads a library from the plug-in directory by bare file name. "CIS.DLL" (any case)
/// names the plug-in "cis" (file libcis.so or cis.so). Names with a path separator,
/// "..", or empty names are refused. Returns a module handle >= 32, or a value below
/// 32 on failure (2: not found or refused). Loading the same library twice returns
/// the same handle and counts references.
HMODULE LoadLibrary(const char* name);
/// The same for a library that ships with the program (a custom-control library
/// such as "TAZUV.VBX" -> libtazuv.so): beside the running program, or once
/// installed in the private library folder; handles are shared with LoadLibrary.
/// Such a library stays mapped after its last FreeLibrary: its widgets and statics
/// may outlive the last reference.
HMODULE LoadProgramLibrary(const char* name);
/// Looks an entry up by name; nullptr when absent or the module is unknown.
FARPROC GetProcAddress(HMODULE module, const char* entryName);
/// Drops one reference; the library is unloaded with the last one.
void FreeLibrary(HMODULE module);

/// The plug-in directory: $TAZU_PLUGIN_DIR when set, else "plugins" beside the
/// running program, or, where there is none, the installed plug-in folder
/// (lib/moneta/plugins beside bin/). The text stays valid until the same thread's next call.
const char* GetPluginDirectory();

#pragma GCC visibility pop
