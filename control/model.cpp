// SPDX-License-Identifier: GPL-3.0-or-later
// The control's declaration to the form platform: model record, property list,
// event list, and the library's initialisation and termination entries.
#include "control/model.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "control/control_proc.h"
#include "control/property_table.h"

namespace tazuv {
namespace {

// kPropInfo ORs the data type into these words, so they must leave the type's bits clear.
constexpr uint32_t kFlagsW = 0x02024C00;
constexpr uint32_t kFlagsRW = 0x00024C00;
constexpr uint32_t kFlagsR = 0x00025C00;
constexpr uint32_t kFlagsD = 0x00012600;

// Both ends count: 77 - 8 + 1 = 70 rows.
constexpr std::size_t kRowCount = kLastOwnProperty - kFirstOwnProperty + 1;

// What the control does with each property, as its table lists it.
struct Behaviour {
    uint16_t index;
    Access access;
    WriteCode write;
    ReadCode read;
};
// The row X(TAZU_PROP_CONNECT, W, N16, None) becomes {TAZU_PROP_CONNECT, Access::W,
// WriteCode::N16, ReadCode::None}.
constexpr Behaviour kBehaviours[] = {
#define TAZUV_BEHAVIOUR(index, access, write, read) \
    {index, Access::access, WriteCode::write, ReadCode::read},
    TAZUV_PROPERTY_ROWS(TAZUV_BEHAVIOUR)
#undef TAZUV_BEHAVIOUR
};
// A row added to or dropped from one table alone stops the build here, and InIndexOrder can index
// both arrays up to kRowCount.
static_assert(std::size(kBehaviours) == kRowCount);

// The name and data type of each property, as the public header declares them.
struct Declared {
    uint16_t index;
    const char* name;
    uint32_t type;
};
constexpr Declared kDeclared[] = {
#define TAZUV_DECLARED(number, Name, type, carriesText) {number, #Name, type},
    TAZU_PROPERTY_TABLE(TAZUV_DECLARED)
#undef TAZUV_DECLARED
};
static_assert(std::size(kDeclared) == kRowCount);

// Position i must hold index 8 + i in both tables: position 0 is index 8, position 69 is index 77.
// The merge into kRows and the lookup in FindPropertyRow go by position alone and would pair a
// name with another property's codes if a row moved.
constexpr bool InIndexOrder() {
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (kBehaviours[i].index != kFirstOwnProperty + i ||
            kDeclared[i].index != kFirstOwnProperty + i)
            return false;
    return true;
}
static_assert(InIndexOrder(), "both tables list every index from 8 to 77 once, in order");

// The header's type codes are the platform's data types.
static_assert(TAZU_TYPE_STRING == DT_HSZ && TAZU_TYPE_SHORT == DT_SHORT &&
              TAZU_TYPE_LONG == DT_LONG && TAZU_TYPE_BOOLEAN == DT_BOOL &&
              TAZU_TYPE_REAL == DT_REAL);

// Joins the two tables by position at compile time; the assertion on InIndexOrder is what makes
// entry i of each belong to the same property.
constexpr std::array<PropertyRow, kRowCount> kRows = [] {
    std::array<PropertyRow, kRowCount> rows{};
    for (std::size_t i = 0; i < kRowCount; ++i)
        rows[i] = {kDeclared[i].index,    kDeclared[i].name,    kDeclared[i].type,
                   kBehaviours[i].access, kBehaviours[i].write, kBehaviours[i].read};
    return rows;
}();

// Only ServerVisible has its value kept in the instance record, so only it needs an offset. That
// offset must follow the layout of tagTAZUCLI.
constexpr uint8_t DataOffset(uint16_t index) {
    return index == TAZU_PROP_SERVERVISIBLE ? kServerVisibleOffset : 0;
}

// PropertyList hands out the addresses of these entries, so the array has to have static lifetime.
const std::array<PROPINFO, kRowCount> kPropInfo = [] {
    std::array<PROPINFO, kRowCount> info{};
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const PropertyRow& row = kRows[i];
        info[i] = {
            row.name, row.type | AccessFlags(row.access), DataOffset(row.index), 0, 0, nullptr, 0};
    }
    return info;
}();

// The platform's standard properties first, then the control's own, in index order.
const PROPINFO* const* PropertyList() {
    // The eight standard entries take slots 0 to 7, which is why the control's own indexes start
    // at 8. The extra slot is for the terminator: 78 properties need 79 pointers.
    static const PROPINFO* list[kPropertyCount + 1] = {
        StandardPropertyEntry(PPROPINFO_STD_NAME),    StandardPropertyEntry(PPROPINFO_STD_INDEX),
        StandardPropertyEntry(PPROPINFO_STD_LEFT),    StandardPropertyEntry(PPROPINFO_STD_TOP),
        StandardPropertyEntry(PPROPINFO_STD_VISIBLE), StandardPropertyEntry(PPROPINFO_STD_PARENT),
        StandardPropertyEntry(PPROPINFO_STD_TAG),     StandardPropertyEntry(PPROPINFO_STD_HWND),
    };
    // Initialising a static runs the lambda once, on the first call. Slot i receives property i,
    // so index 8 points to kPropInfo[0] and index 77 to kPropInfo[69].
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
// Timeout has position 0 and Complete position 1; nullptr ends the list.
const EVENTINFO* const kEventList[] = {&kTimeoutEvent, &kCompleteEvent, nullptr};

}  // namespace

// Stays 0 until CTLINIT runs, so whatever needs the library's module must come after it.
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
    // Reached only by a value outside the four enumerators, such as one cast from an integer; it
    // counts as write-only.
    return kFlagsW;
}

// The range check must precede the subtraction: index 3 would give position -5, outside the array.
// Index 8 gives row 0.
const PropertyRow* FindPropertyRow(uint16_t index) {
    if (index < kFirstOwnProperty || index > kLastOwnProperty) return nullptr;
    return &kRows[index - kFirstOwnProperty];
}

// Built on the first call and kept until the process ends, so the address passed to
// CtlRegisterModel stays valid and each call answers the same record.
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

// The handle is stored before registration, so it is already set if the platform calls back
// meanwhile, and it stays set whatever the registration answers.
int16_t CTLINIT(HMODULE hmod) {
    hmodDLL = hmod;
    return CtlRegisterModel(hmod, &ModelCircle());
}

void CTLTERM() {}
