// SPDX-License-Identifier: GPL-3.0-or-later
// The form's side of the custom-control host: load a control library, place
// instances of its control on a form, write and read their properties, receive
// their events. It knows nothing of any one control: everything it does follows
// the model and the flag words the library registered (custom_control.h).
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/gui/custom_control.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// A property value as the form sees it: a number (short, long and boolean
/// properties; true is -1), a real, or a text.
using PropertyValue = std::variant<int32_t, float, std::string>;

/// Why a property write or read did not happen.
enum class PropertyResult {
    Ok,
    NoSuchControl,
    NoSuchProperty,
    NotWritable,  ///< the flag word refuses writes at run time
    NotReadable,  ///< the flag word refuses reads at run time
    WrongType,    ///< a text for a number property or a number for a text property
    Failed,       ///< the control answered the notification with an error
};

/// Called when a control raises an event: the control and the event's index.
using ControlEventHandler = std::function<void(HCTL hctl, int eventIndex)>;

/// Loads a control library by bare name ("TAZUV.VBX") from the program's
/// directory and calls its CTLINIT, which registers its model. Loading a library
/// twice counts references. Returns a handle >= 32, or below 32 on failure (2: not
/// found or refused, 11: not a library or CTLINIT missing or failing).
HMODULE LoadControlLibrary(const char* name);
/// Drops one reference; with the last one the library's CTLTERM is called and
/// the library unloaded. Instances of its controls must be gone by then.
void FreeControlLibrary(HMODULE module);

/// The registered model of a window class name, nullptr if none.
const MODEL* FindControlModel(const char* className);

/// Places an instance of the control class on form: its window gets WM_CREATE
/// (where the control does its start-up), then shows as a child widget of form.
/// The first instance of a model on a form is named <default name>1, the next 2.
/// Returns 0 when the class is unknown or the window could not be made.
HCTL CreateControl(const char* className, QWidget* form, ControlEventHandler onEvent = {});
/// Destroys the instance's window (the control gets WM_DESTROY) and its data.
void DestroyControl(HCTL hctl);

/// Writes a property, applying its flag word. Numbers are cut to the property's
/// type (short and boolean to 16 bits, a non-zero boolean becomes -1, a real to
/// the nearest whole number); a text for a number property and the reverse are
/// refused (WrongType). Nothing is stored or sent for a refused write.
PropertyResult SetControlProperty(HCTL hctl, int index, const PropertyValue& value);
/// Reads a property, applying its flag word; the value has the property's type.
PropertyResult GetControlProperty(HCTL hctl, int index, PropertyValue* value);

/// The index of a property by name (ASCII case ignored), -1 if there is none.
int FindControlProperty(HCTL hctl, std::string_view name);
/// The name of property index, empty when there is none.
std::string ControlPropertyName(HCTL hctl, int index);
/// The data type (DT_...) of property index, 0 when there is none.
uint32_t ControlPropertyType(HCTL hctl, int index);
/// Number of entries of the control's property list.
int ControlPropertyCount(HCTL hctl);

/// The instance's platform window and its widget (nullptr when gone).
HWND ControlWindow(HCTL hctl);
QWidget* ControlWidget(HCTL hctl);
/// Moves and sizes the control; the control may change the size it is given.
void MoveControl(HCTL hctl, int x, int y, int cx, int cy);

#pragma GCC visibility pop
