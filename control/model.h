// SPDX-License-Identifier: GPL-3.0-or-later
// The control's model record and the library-wide values of its declaration.
#pragma once

#include "include/tazuv.h"
#include "platform/gui/custom_control.h"

namespace tazuv {

static_assert(sizeof(tagTAZUCLI) == 18, "the platform allocates 18 bytes per instance");

/// The library's module handle, kept by CTLINIT for its pictures, dialogs and texts.
extern HMODULE hmodDLL;

/// The model record the library registers.
const MODEL& ModelCircle();

}  // namespace tazuv

/// The platform's initialisation entry: remembers the module handle and registers
/// the model; answers what the platform answered.
extern "C" TAZU_EXPORT int16_t CTLINIT(HMODULE hmod);
/// The platform's termination entry: nothing to undo.
extern "C" TAZU_EXPORT void CTLTERM();
