// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the application's modal dialogs the way the main window does it.
#pragma once

#include <QDialog>
#include <memory>
#include <utility>

#include "app/services/wait_cursor.h"

namespace moneta {

/// Builds a Dialog (constructor arguments args) under the hourglass, puts the
/// arrow back, runs the dialog modally and returns its result code.
template <typename Dialog, typename... Args>
int RunModalDialog(Args&&... args) {
    WaitCursor hourglass;
    Dialog dialog(std::forward<Args>(args)...);
    hourglass.Restore();
    return dialog.exec();
}

}  // namespace moneta
