// SPDX-License-Identifier: GPL-3.0-or-later
/* The control's public header compiles as plain C11 with only the public header
 * directory on the include path, and its record has the size the platform gives. */
#include "tazuv.h"

_Static_assert(sizeof(tagTAZUCLI) == 18, "an instance record is 18 bytes");
_Static_assert(TZ_VT_R4 == 4, "type codes as OLE Automation numbers them");

int32_t (*const tazuvHeaderCheck)(tagTAZUCLI*, uint16_t*, int32_t) = TZCONNECT;
