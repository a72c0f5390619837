// SPDX-License-Identifier: GPL-3.0-or-later
// Property writes and reads of placed controls, by the flag words of their model.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ascii.h"
#include "platform/gui/control_host.h"
#include "platform/gui/control_registry.h"
#include "platform/window.h"

namespace cchost {
namespace {

// Writes and reads control properties by index, steered by each property's flag word. Entries that
// stand for standard properties are split off first and served from the instance, its face and its
// window. For the control's own properties, a write converts the value with ToWire, may store it
// in the instance data and may then notify the control; a read fills a small buffer from the data
// or from the control and decodes it with FromBits. CtlDefControlProc supplies the answers for
// property messages a control leaves to the platform.
struct StandardInfo {
    uintptr_t id;
    const char* name;
    uint32_t type;
};

constexpr StandardInfo kStandard[] = {
    {PPROPINFO_STD_NAME, "Name", DT_HSZ},        {PPROPINFO_STD_INDEX, "Index", DT_SHORT},
    {PPROPINFO_STD_LEFT, "Left", DT_SHORT},      {PPROPINFO_STD_TOP, "Top", DT_SHORT},
    {PPROPINFO_STD_VISIBLE, "Visible", DT_BOOL}, {PPROPINFO_STD_PARENT, "Parent", DT_SHORT},
    {PPROPINFO_STD_TAG, "Tag", DT_HSZ},          {PPROPINFO_STD_HWND, "hWnd", DT_SHORT},
};

// May return null even for an entry StandardPropertyOf accepts, since that takes the whole range
// 0xFF00 to 0xFFFF and the table lists only some of it.
const StandardInfo* Standard(uintptr_t id) {
    for (const StandardInfo& info : kStandard)
        if (info.id == id) return &info;
    return nullptr;
}

// The result may be a standard property's number in pointer form, so pass it through
// StandardPropertyOf before reading any field.
const PROPINFO* Entry(const Instance& instance, int index) {
    if (index < 0 || index >= PropertyCount(instance.model)) return nullptr;
    return instance.model->npproplist[index];
}

// A size of 0 makes DataFits fail, which keeps strings and unknown types out of the instance data.
size_t DataSize(uint32_t type) {
    switch (type) {
        case DT_SHORT:
        case DT_BOOL:
            return 2;
        case DT_LONG:
        case DT_REAL:
            return 4;
        default:
            return 0;  // texts are never kept in the instance data
    }
}

// The value cut to the property's type, as the bits the control receives.
bool ToWire(uint32_t type, const PropertyValue& value, int32_t* bits, std::string* text) {
    // Strings fill only text and other types only bits. Nothing is parsed or formatted: a number
    // for a string property, or the reverse, is refused.
    if (type == DT_HSZ) {
        if (!std::holds_alternative<std::string>(value)) return false;
        *text = std::get<std::string>(value);
        return true;
    }
    if (std::holds_alternative<std::string>(value)) return false;
    // A double holds every int32 and every float exactly, so one path serves both.
    double number =
        std::holds_alternative<float>(value) ? std::get<float>(value) : std::get<int32_t>(value);
    // Handled before the finite check, so infinities and NaN reach a DT_REAL property unchanged.
    if (type == DT_REAL) {
        float real = float(number);
        std::memcpy(bits, &real, sizeof real);
        return true;
    }
    if (!std::isfinite(number)) return false;
    // Clamped first so the rounding cannot overflow, with halves going away from zero: 2.5 gives 3
    // and 3e9 gives 2147483647. DT_SHORT then keeps the low 16 bits, so 40000 becomes -25536, and
    // DT_BOOL turns 0.4 into false because it rounds to 0.
    int64_t whole = std::llround(std::clamp(number, -2147483648.0, 2147483647.0));
    switch (type) {
        case DT_BOOL:
            *bits = whole != 0 ? -1 : 0;
            return true;
        case DT_SHORT:
            *bits = int16_t(uint16_t(whole));
            return true;
        default:
            *bits = int32_t(whole);
            return true;
    }
}

// Decodes the bytes at place. For a string this also consumes it: the HSZ is released and must not
// be used again, so call this once per value read.
PropertyValue FromBits(uint32_t type, const void* place) {
    switch (type) {
        case DT_SHORT:
        case DT_BOOL: {
            // Only two bytes are read and then sign-extended, so 0xFFFF comes back as -1, the true
            // value of DT_BOOL.
            int16_t v;
            std::memcpy(&v, place, sizeof v);
            return int32_t(v);
        }
        case DT_REAL: {
            float v;
            std::memcpy(&v, place, sizeof v);
            return v;
        }
        case DT_HSZ: {
            HSZ hsz;
            std::memcpy(&hsz, place, sizeof hsz);
            // A null or unknown HSZ yields no text and reads as an empty string.
            const char* text = CtlStringText(hsz);
            std::string copy = text ? text : "";
            CtlDestroyString(hsz);  // the platform owns what it was handed
            return copy;
        }
        default: {
            int32_t v;
            std::memcpy(&v, place, sizeof v);
            return v;
        }
    }
}

bool DataFits(const Instance& instance, const PROPINFO& info, size_t size) {
    // The sum is formed in size_t, so it cannot wrap in the 8-bit offset. A 4-byte value at offset
    // 6 needs at least 10 bytes of instance data.
    return size > 0 && size_t(info.offsetData) + size <= instance.model->cbCtlExtra;
}

PropertyResult SetStandard(Instance& instance, uintptr_t id, const PropertyValue& value) {
    QWidget* face = instance.face.data();
    int32_t number = 0;
    std::string text;
    const StandardInfo* info = Standard(id);
    bool writable = id == PPROPINFO_STD_TAG || id == PPROPINFO_STD_LEFT ||
                    id == PPROPINFO_STD_TOP || id == PPROPINFO_STD_VISIBLE;
    // Checked before the type, so a read-only property answers NotWritable whatever value is
    // offered.
    if (!info || !writable) return PropertyResult::NotWritable;
    if (!ToWire(info->type, value, &number, &text)) return PropertyResult::WrongType;
    switch (id) {
        case PPROPINFO_STD_TAG:
            instance.tag = text;
            return PropertyResult::Ok;
        case PPROPINFO_STD_LEFT:
            // Goes through MoveControl so the control can correct the position. Without a face the
            // write changes nothing and still answers Ok.
            if (face) MoveControl(instance.hctl, number, face->y(), face->width(), face->height());
            return PropertyResult::Ok;
        case PPROPINFO_STD_TOP:
            if (face) MoveControl(instance.hctl, face->x(), number, face->width(), face->height());
            return PropertyResult::Ok;
        case PPROPINFO_STD_VISIBLE:
            ShowWindow(instance.hwnd, number ? SW_SHOWNOACTIVATE : SW_HIDE);
            return PropertyResult::Ok;
        default:
            return PropertyResult::NotWritable;
    }
}

PropertyValue GetStandard(const Instance& instance, uintptr_t id) {
    const QWidget* face = instance.face.data();
    switch (id) {
        case PPROPINFO_STD_NAME:
            return instance.name;
        case PPROPINFO_STD_TAG:
            return instance.tag;
        case PPROPINFO_STD_LEFT:
            return int32_t(face ? face->x() : 0);
        case PPROPINFO_STD_TOP:
            return int32_t(face ? face->y() : 0);
        case PPROPINFO_STD_VISIBLE:
            // True is -1, as in a DT_BOOL property.
            return int32_t(IsWindowVisible(instance.hwnd) ? -1 : 0);
        case PPROPINFO_STD_PARENT:
            return int32_t(GetParent(instance.hwnd));
        case PPROPINFO_STD_HWND:
            return int32_t(instance.hwnd);
        default:
            return int32_t(0);  // Index: no control arrays here
    }
}

}  // namespace
}  // namespace cchost

using namespace cchost;

PropertyResult SetControlProperty(HCTL hctl, int index, const PropertyValue& value) {
    Instance* instance = FindInstance(hctl);
    if (!instance) return PropertyResult::NoSuchControl;
    const PROPINFO* info = Entry(*instance, index);
    if (!info) return PropertyResult::NoSuchProperty;
    // Must come before any use of info's fields: a standard entry is a small number, not the
    // address of a PROPINFO.
    if (uintptr_t id = StandardPropertyOf(info)) return SetStandard(*instance, id, value);
    if (info->fl & PF_fNoRuntimeW) return PropertyResult::NotWritable;
    uint32_t type = info->fl & PF_DATATYPE;
    int32_t bits = 0;
    std::string text;
    if (!ToWire(type, value, &bits, &text)) return PropertyResult::WrongType;
    size_t size = DataSize(type);
    // Stored before the notification, so the control already finds the new value in its data. A
    // failure it reports afterwards does not restore the old one.
    if ((info->fl & PF_fSetData) && DataFits(*instance, *info, size))
        std::memcpy(instance->data.get() + info->offsetData, &bits, size);
    if (!(info->fl & PF_fSetMsg)) return PropertyResult::Ok;
    // A string's address is good only during the call, so the control must copy the text. A
    // DT_REAL travels as its raw bits: 1.0 arrives as 0x3F800000.
    LPARAM lParam = type == DT_HSZ ? LPARAM(text.c_str()) : LPARAM(bits);
    int32_t error = CallControl(*instance, CTLM_SETPROPERTY, WPARAM(index), lParam);
    return error == 0 ? PropertyResult::Ok : PropertyResult::Failed;
}

PropertyResult GetControlProperty(HCTL hctl, int index, PropertyValue* value) {
    Instance* instance = FindInstance(hctl);
    if (!instance) return PropertyResult::NoSuchControl;
    const PROPINFO* info = Entry(*instance, index);
    if (!info) return PropertyResult::NoSuchProperty;
    if (uintptr_t id = StandardPropertyOf(info)) {
        if (value) *value = GetStandard(*instance, id);
        return PropertyResult::Ok;
    }
    if (info->fl & PF_fNoRuntimeR) return PropertyResult::NotReadable;
    uint32_t type = info->fl & PF_DATATYPE;
    // Zeroed so that a property with no read flag, or one whose data does not fit, reads as 0 or
    // an empty text. Eight bytes also leave room for an HSZ.
    alignas(8) unsigned char place[8] = {};
    // When both read flags are set, the instance data wins and the control is not asked.
    if (info->fl & PF_fGetData) {
        size_t size = DataSize(type);
        if (DataFits(*instance, *info, size))
            std::memcpy(place, instance->data.get() + info->offsetData, size);
    } else if (info->fl & PF_fGetMsg) {
        int32_t error = CallControl(*instance, CTLM_GETPROPERTY, WPARAM(index), LPARAM(place));
        if (error != 0) {
            FromBits(type, place);  // releases a string the control may have left
            return PropertyResult::Failed;
        }
    }
    // Decoded even when the caller passes no value pointer, because decoding is what releases a
    // string.
    PropertyValue read = FromBits(type, place);
    if (value) *value = std::move(read);
    return PropertyResult::Ok;
}

// Ignores ASCII case and returns the first match, as an index for SetControlProperty and
// GetControlProperty.
int FindControlProperty(HCTL hctl, std::string_view name) {
    Instance* instance = FindInstance(hctl);
    if (!instance) return -1;
    std::string wanted = AsciiLowered(name);
    for (int i = 0; i < PropertyCount(instance->model); ++i)
        if (AsciiLowered(ControlPropertyName(hctl, i)) == wanted) return i;
    return -1;
}

std::string ControlPropertyName(HCTL hctl, int index) {
    Instance* instance = FindInstance(hctl);
    const PROPINFO* info = instance ? Entry(*instance, index) : nullptr;
    if (!info) return "";
    if (uintptr_t id = StandardPropertyOf(info)) {
        const StandardInfo* standard = Standard(id);
        return standard ? standard->name : "";
    }
    return info->npszName ? info->npszName : "";
}

// Standard entries take their type from kStandard because they have no flag word. 0 means there is
// no such control or property, or a standard entry the table does not list.
uint32_t ControlPropertyType(HCTL hctl, int index) {
    Instance* instance = FindInstance(hctl);
    const PROPINFO* info = instance ? Entry(*instance, index) : nullptr;
    if (!info) return 0;
    if (uintptr_t id = StandardPropertyOf(info)) {
        const StandardInfo* standard = Standard(id);
        return standard ? standard->type : 0;
    }
    return info->fl & PF_DATATYPE;
}

int ControlPropertyCount(HCTL hctl) {
    Instance* instance = FindInstance(hctl);
    return instance ? PropertyCount(instance->model) : 0;
}

int32_t CtlDefControlProc(HCTL hctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CTLM_GETPROPERTY: {
            Instance* instance = FindInstance(hctl);
            const PROPINFO* info = instance ? Entry(*instance, int(wParam)) : nullptr;
            if (info && !StandardPropertyOf(info) && lParam) {
                uint32_t type = info->fl & PF_DATATYPE;
                // Clears at least 4 bytes even for the 2-byte types, so the place handed over must
                // be that large.
                std::memset(reinterpret_cast<void*>(lParam), 0,
                            type == DT_HSZ ? sizeof(HSZ) : std::max<size_t>(DataSize(type), 4));
            }
            return 0;
        }
        case CTLM_SETPROPERTY:
        // Leaving the WINDOWPOS untouched accepts the proposed geometry.
        case WM_WINDOWPOSCHANGING:
            return 0;
        default:
            return hwnd ? int32_t(DefWindowProc(hwnd, msg, wParam, lParam)) : 0;
    }
}
