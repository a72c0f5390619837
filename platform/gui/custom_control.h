// SPDX-License-Identifier: GPL-3.0-or-later
// The custom-control interface: what a control library declares to the form
// platform, and the services the platform offers it.
//
// A control library exports CTLINIT (called once when the platform loads it;
// it registers its model with CtlRegisterModel and answers non-zero on success)
// and CTLTERM (called before the platform unloads it). A model names the
// control's window procedure, its property and event lists, the size of the
// per-instance data and its names. Each instance is a window on a form; its
// procedure receives the window's messages and the platform's property
// notifications CTLM_SETPROPERTY and CTLM_GETPROPERTY, and hands whatever it
// does not handle to CtlDefControlProc.
//
// Property flag words say what the platform does on a write or read (PF_...):
// store the value into the instance data, notify the control, refuse it, or
// read it from the instance data. The low byte is the data type (DT_...).
#pragma once

#include <cstdint>

#include "platform/library.h"
#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// The platform's handle of one control instance; 0 names none.
using HCTL = uint32_t;
/// A platform string: text the platform keeps for a control (see CtlCreateString).
using HSZ = struct tagCTLSTRING*;

/// The entries a control library exports: CTLINIT(its module handle) answers
/// non-zero once it has registered its model; CTLTERM undoes whatever CTLINIT did.
using PCTLINIT = int16_t (*)(HMODULE hmod);
using PCTLTERM = void (*)();

/// A control's window procedure: instance, its window, message and parameters.
using PCTLPROC = int32_t (*)(HCTL hctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Notifications of the platform to the control. wParam is the property index.
/// lParam: the new value (a number, or the address of a NUL-terminated text).
constexpr UINT CTLM_SETPROPERTY = 4101;
/// lParam: the address of the place for the value (int16, int32, float or HSZ).
constexpr UINT CTLM_GETPROPERTY = 4099;

// Data types (low byte of a flag word).
constexpr uint32_t DT_HSZ = 1;    ///< string
constexpr uint32_t DT_SHORT = 2;  ///< 16-bit signed
constexpr uint32_t DT_LONG = 3;   ///< 32-bit signed
constexpr uint32_t DT_BOOL = 4;   ///< 16-bit, true -1
constexpr uint32_t DT_REAL = 7;   ///< 32-bit IEEE single
constexpr uint32_t PF_DATATYPE = 0xFF;

// Flag bits.
constexpr uint32_t PF_fSetData = 0x200;         ///< a write stores into the instance data
constexpr uint32_t PF_fSetMsg = 0x400;          ///< a write notifies the control
constexpr uint32_t PF_fNoShow = 0x800;          ///< hidden in the design-time list
constexpr uint32_t PF_fNoRuntimeW = 0x1000;     ///< not writable at run time
constexpr uint32_t PF_fGetData = 0x2000;        ///< a read takes the value from the instance data
constexpr uint32_t PF_fGetMsg = 0x4000;         ///< a read asks the control
constexpr uint32_t PF_fSaveData = 0x10000;      ///< saved with the form from the instance data
constexpr uint32_t PF_fSaveMsg = 0x20000;       ///< saved with the form through the control
constexpr uint32_t PF_fNoRuntimeR = 0x2000000;  ///< not readable at run time

#pragma pack(push, 1)

/// One custom property.
struct PROPINFO {
    const char* npszName;
    uint32_t fl;         ///< flag word, data type in the low byte
    uint8_t offsetData;  ///< where PF_fSetData/PF_fGetData keep the value
    uint8_t infoData;
    int32_t dataDefault;
    const char* npszEnumList;
    uint8_t enumMax;
};

/// One event.
struct EVENTINFO {
    const char* npszName;
    uint16_t cParms;
    uint16_t cwParms;
    const uint16_t* npParmTypes;
    const char* npszParmProf;
    uint32_t fl;
};

#pragma pack(pop)

/// The platform's standard properties, by the value their entry in a property
/// list holds in place of a PROPINFO address.
enum StandardProperty : uintptr_t {
    PPROPINFO_STD_NAME = 0xFFFF,
    PPROPINFO_STD_INDEX = 0xFFFE,
    PPROPINFO_STD_HWND = 0xFFFD,
    PPROPINFO_STD_LEFT = 0xFFFA,
    PPROPINFO_STD_TOP = 0xFFF9,
    PPROPINFO_STD_VISIBLE = 0xFFF5,
    PPROPINFO_STD_PARENT = 0xFFEB,
    PPROPINFO_STD_TAG = 0xFFE6,
};
/// A property list entry that stands for a standard property.
inline const PROPINFO* StandardPropertyEntry(StandardProperty which) {
    return reinterpret_cast<const PROPINFO*>(uintptr_t(which));
}
/// The standard property an entry stands for, 0 for a PROPINFO of the control.
inline uintptr_t StandardPropertyOf(const PROPINFO* entry) {
    uintptr_t value = reinterpret_cast<uintptr_t>(entry);
    return value >= 0xFF00 && value <= 0xFFFF ? value : 0;
}

/// The control's declaration. Lists end with a null entry.
struct MODEL {
    uint16_t usVersion;
    uint32_t fl;
    PCTLPROC pctlproc;
    uint16_t fsClassStyle;
    uint32_t flWndStyle;
    uint16_t cbCtlExtra;  ///< bytes of instance data, zero-filled
    uint16_t idBmpPalette;
    const char* npszDefCtlName;  ///< "tazu": instances are named tazu1, tazu2, ...
    const char* npszClassName;
    const char* npszParentClassName;
    const PROPINFO* const* npproplist;
    const EVENTINFO* const* npeventlist;
    uint8_t nDefProp;
    uint8_t nDefEvent;
    uint8_t nValueProp;
    uint16_t usCtlVersion;
};

constexpr uint32_t WS_BORDER = 0x00800000;

/// Registers a control model for a loaded library. 1 done; 0 when the model is
/// incomplete (no procedure, class name or property list) or its class is taken
/// by another library.
extern "C" int16_t CtlRegisterModel(HMODULE hmod, const MODEL* model);
/// The instance data of a control, nullptr for a handle that names none.
extern "C" void* CtlInstanceData(HCTL hctl);
/// Default processing: a property read yields 0 (an empty text for a string), a
/// write is accepted and stored nowhere; window messages get DefWindowProc.
/// Also serves hctl 0, where it does nothing and answers 0.
extern "C" int32_t CtlDefControlProc(HCTL hctl, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Raises event idEvent of the control to the handler its form registered.
/// 0 done, -1 when the control or event does not exist.
extern "C" int32_t CtlFireEvent(HCTL hctl, uint16_t idEvent, void* lpparams);
/// Makes a platform string holding a copy of text (an empty text for null).
/// The caller owns it until it hands it to the platform as a property value,
/// or releases it with CtlDestroyString. hctl may be 0.
extern "C" HSZ CtlCreateString(HCTL hctl, const char* text);
/// The text of a live platform string, nullptr for any other value.
extern "C" const char* CtlStringText(HSZ hsz);
/// Releases a platform string; unknown values are ignored.
extern "C" void CtlDestroyString(HSZ hsz);

#pragma GCC visibility pop
