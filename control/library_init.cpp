// SPDX-License-Identifier: GPL-3.0-or-later
// The library's start-up entry, which the engine has under the same name: in a
// file of its own, so a program linking the control's objects beside the
// engine's takes one of the two.
#include "include/tazuv.h"

uint16_t INIT0() {
    return 1;
}
