// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/wait_cursor.h"

#include <QApplication>
#include <QCursor>

namespace moneta {

// Pushes an hourglass onto Qt's stack of override cursors and pops it once, in Restore or the
// destructor; active_ keeps a second call from popping another cursor.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    Restore();
}

void WaitCursor::Restore() {
    if (!active_) return;
    active_ = false;
    QApplication::restoreOverrideCursor();
}

bool WaitCursorShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace moneta
