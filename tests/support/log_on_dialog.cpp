// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/log_on_dialog.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

// Finds the log-on window among the application's top-level widgets and clicks its buttons by
// their exact text. The first match wins in both searches, and hidden windows are passed over.
QWidget* LogOnDialog() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Log on") return window;
    return nullptr;
}

bool Press(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}
