// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace moneta {
namespace {

// Text goes to the installed service if there is one, otherwise to the desktop's clipboard; the
// function-local static is created on first use, empty, which selects the desktop.
ClipboardService& Service() {
    static ClipboardService service;
    return service;
}

}  // namespace

void SetClipboardText(const std::string& text) {
    if (Service()) return Service()(text);
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void SetClipboardService(ClipboardService service) {
    Service() = std::move(service);
}

}  // namespace moneta
