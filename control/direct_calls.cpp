// SPDX-License-Identifier: GPL-3.0-or-later
// The TZ entries: each reports its type code, then feeds the control procedure
// the property-set or property-get notification of one property index, with no
// control handle and no window.
#include <cstring>

#include "include/tazuv.h"
#include "platform/gui/custom_control.h"

namespace {

// value carries either a number or a pointer, depending on the property. pVarType may be null, as
// in the login dialog's calls. The result is 1 whatever the control procedure returns.
int32_t DirectWrite(tagTAZUCLI* cli, uint16_t* pVarType, uint16_t index, intptr_t value) {
    if (pVarType) *pVarType = TZ_VT_EMPTY;
    TAZUCTLPROC(cli, 0, 0, CTLM_SETPROPERTY, index, value);
    return 1;
}

// The procedure stores the value through place, so the pointed-to type must suit both index and
// typeCode; the macros below keep the three together.
int32_t DirectRead(tagTAZUCLI* cli, uint16_t* pVarType, uint16_t typeCode, uint16_t index,
                   void* place) {
    if (pVarType) *pVarType = typeCode;
    TAZUCTLPROC(cli, 0, 0, CTLM_GETPROPERTY, index, reinterpret_cast<intptr_t>(place));
    return 1;
}

}  // namespace

// The text travels as its address, so it must stay valid throughout the call.
#define TAZUV_DEFINE_TEXT_WRITE(NAME, INDEX)                                     \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, const char* value) { \
        return DirectWrite(lpTazuCli, pVarType, INDEX, intptr_t(value));         \
    }
#define TAZUV_DEFINE_NUMBER_WRITE(NAME, INDEX)                               \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t value) { \
        return DirectWrite(lpTazuCli, pVarType, INDEX, intptr_t(value));     \
    }
#define TAZUV_DEFINE_REAL_READ(NAME, INDEX)                                 \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, float* value) { \
        return DirectRead(lpTazuCli, pVarType, TZ_VT_R4, INDEX, value);     \
    }
// Without the clearing, a caller's 0x12345678 would become 0x12340001 after a 16-bit 1 is stored
// in its low half.
#define TAZUV_DEFINE_INTEGER_READ(NAME, INDEX)                                 \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int32_t* value) {  \
        if (value) *value = 0; /* a 16-bit property fills only the low half */ \
        return DirectRead(lpTazuCli, pVarType, TZ_VT_I4, INDEX, value);        \
    }
// The flag is 16 bits wide, unlike the integer reads.
#define TAZUV_DEFINE_FLAG_READ(NAME, INDEX)                                   \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, int16_t* value) { \
        return DirectRead(lpTazuCli, pVarType, TZ_VT_BOOL, INDEX, value);     \
    }
// The caller receives a string handle, not characters.
#define TAZUV_DEFINE_TEXT_READ(NAME, INDEX)                               \
    int32_t NAME(tagTAZUCLI* lpTazuCli, uint16_t* pVarType, HSZ* value) { \
        return DirectRead(lpTazuCli, pVarType, TZ_VT_BSTR, INDEX, value); \
    }

// Each list applies its generator to its properties' names and indices, so the list a property
// stands in decides its parameter type and type code.
TAZUV_TEXT_WRITES(TAZUV_DEFINE_TEXT_WRITE)
TAZUV_NUMBER_WRITES(TAZUV_DEFINE_NUMBER_WRITE)
TAZUV_REAL_READS(TAZUV_DEFINE_REAL_READ)
TAZUV_INTEGER_READS(TAZUV_DEFINE_INTEGER_READ)
TAZUV_FLAG_READS(TAZUV_DEFINE_FLAG_READ)
TAZUV_TEXT_READS(TAZUV_DEFINE_TEXT_READ)

int32_t TZCAPTURE(tagTAZUCLI* lpTazuCli, uint16_t* pVarType) {
    // The caller has no value to give; writing the constant 1 is the whole request.
    return DirectWrite(lpTazuCli, pVarType, TAZU_PROP_CAPTURE, 1);
}
