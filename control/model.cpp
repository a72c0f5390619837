// The control's declaration to the form platform: model record, property list,
// event list, and the library's initialisation and termination entries.
#include "control/model.h"

#include <cstddef>

#include "control/control_proc.h"
#include "control/property_table.h"

namespace tazuv {
namespace {

constexpr uint32_t kFlagsW = 0x02024C00;
constexpr uint32_t kFlagsRW = 0x00024C00;
constexpr uint32_t kFlagsR = 0x00025C00;
constexpr uint32_t kFlagsD = 0x00012600;

constexpr PropertyRow kRows[] = {
#define TAZUV_ROW(index, Name, type, access, write, read) \
    {index, #Name, type, Access::access, WriteCode::write, ReadCode::read},
    TAZUV_PROPERTY_ROWS(TAZUV_ROW)
#undef TAZUV_ROW
};
static_assert(sizeof kRows / sizeof kRows[0] == kLastOwnProperty - kFirstOwnProperty + 1);

constexpr bool RowsInIndexOrder() {
    for (std::size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
        if (kRows[i].index != kFirstOwnProperty + i) return false;
    return true;
}
static_assert(RowsInIndexOrder(), "the table lists every index from 8 to 77 once, in order");

constexpr bool SameText(const char* a, const char* b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// The control's table and the public header's agree on every name and type.
constexpr bool AgreesWithTheHeader() {
    struct Declared {
        uint16_t index;
        const char* name;
        uint32_t type;
    };
    constexpr Declared declared[] = {
#define TAZUV_DECLARED(number, Name, type, carriesText) {number, #Name, type},
        TAZU_PROPERTY_TABLE(TAZUV_DECLARED)
#undef TAZUV_DECLARED
    };
    for (const Declared& d : declared) {
        const PropertyRow& row = kRows[d.index - kFirstOwnProperty];
        if (!SameText(row.name, d.name) || row.type != d.type) return false;
    }
    return sizeof declared / sizeof declared[0] == sizeof kRows / sizeof kRows[0];
}
static_assert(AgreesWithTheHeader(), "names and types as the public header has them");

constexpr uint8_t DataOffset(uint16_t index) {
    return index == TAZU_PROP_SERVERVISIBLE ? kServerVisibleOffset : 0;
}

const PROPINFO kPropInfo[] = {
#define TAZUV_PROPINFO(index, Name, type, access, write, read) \
    {#Name, type | AccessFlags(Access::access), DataOffset(index), 0, 0, nullptr, 0},
    TAZUV_PROPERTY_ROWS(TAZUV_PROPINFO)
#undef TAZUV_PROPINFO
};

// The platform's standard properties first, then the control's own, in index order.
const PROPINFO* const* PropertyList() {
    static const PROPINFO* list[kPropertyCount + 1] = {
        StandardPropertyEntry(PPROPINFO_STD_NAME),    StandardPropertyEntry(PPROPINFO_STD_INDEX),
        StandardPropertyEntry(PPROPINFO_STD_LEFT),    StandardPropertyEntry(PPROPINFO_STD_TOP),
        StandardPropertyEntry(PPROPINFO_STD_VISIBLE), StandardPropertyEntry(PPROPINFO_STD_PARENT),
        StandardPropertyEntry(PPROPINFO_STD_TAG),     StandardPropertyEntry(PPROPINFO_STD_HWND),
    };
    static const bool filled = [] {
        for (int i = kFirstOwnProperty; i <= kLastOwnProperty; ++i)
            list[i] = &kPropInfo[i - kFirstOwnProperty];
        list[kPropertyCount] = nullptr;
        return true;
    }();
    (void)filled;
    return list;
}

const EVENTINFO kTimeoutEvent = {"Timeout", 0, 0, nullptr, nullptr, 0};
const EVENTINFO kCompleteEvent = {"Complete", 0, 0, nullptr, nullptr, 0};
const EVENTINFO* const kEventList[] = {&kTimeoutEvent, &kCompleteEvent, nullptr};

}  // namespace

HMODULE hmodDLL = 0;

uint32_t AccessFlags(Access access) {
    switch (access) {
        case Access::W:
            return kFlagsW;
        case Access::RW:
            return kFlagsRW;
        case Access::R:
            return kFlagsR;
        case Access::D:
            return kFlagsD;
    }
    return kFlagsW;
}

const PropertyRow* FindPropertyRow(uint16_t index) {
    if (index < kFirstOwnProperty || index > kLastOwnProperty) return nullptr;
    return &kRows[index - kFirstOwnProperty];
}

const MODEL& ModelCircle() {
    static const MODEL model = {
        0x0300,              // usVersion
        0,                   // fl
        &TAZUMODELCTLPROC,   // pctlproc
        3,                   // fsClassStyle: redraw on either size change
        WS_BORDER,           // flWndStyle
        sizeof(tagTAZUCLI),  // cbCtlExtra
        8000,                // idBmpPalette
        "tazu",              // npszDefCtlName
        "TAZU",              // npszClassName
        nullptr,             // npszParentClassName
        PropertyList(),      // npproplist
        kEventList,          // npeventlist
        0,                   // nDefProp
        0,                   // nDefEvent
        0xFF,                // nValueProp: none
        0,                   // usCtlVersion
    };
    return model;
}

}  // namespace tazuv

using namespace tazuv;

int16_t CTLINIT(HMODULE hmod) {
    hmodDLL = hmod;
    return CtlRegisterModel(hmod, &ModelCircle());
}

void CTLTERM() {}

uint16_t INIT0() {
    return 1;
}
