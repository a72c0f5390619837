// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the control libraries, models, instances and strings of this process.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/control_host.h"

namespace cchost {

/// One placed control.
struct Instance {
    HCTL hctl = 0;
    const MODEL* model = nullptr;
    HWND hwnd = 0;
    QPointer<QWidget> face;
    QPointer<QWidget> form;
    std::unique_ptr<uint8_t[]> data;  // model->cbCtlExtra bytes, zero-filled
    std::string name;
    std::string tag;
    ControlEventHandler onEvent;
};

/// The live instance of a handle, nullptr for any other.
Instance* FindInstance(HCTL hctl);
/// The live instance whose window is hwnd, nullptr if none.
Instance* FindInstanceByWindow(HWND hwnd);
/// Number of entries of a model's property list (up to its null terminator).
int PropertyCount(const MODEL* model);
/// Calls the model's procedure for an instance. While any such call runs, the
/// data of destroyed instances stays allocated: a procedure on the stack may
/// still be using it.
int32_t CallControl(Instance& instance, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace cchost
