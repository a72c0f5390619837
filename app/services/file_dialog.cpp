// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/file_dialog.h"

#include <QFileDialog>

namespace moneta {
namespace {

// Both questions go to the installed service when there is one, and otherwise to Qt's own dialogs.
// The service is a function-local static, empty until set, so the real dialogs are the default.
FileDialogService& Service() {
    static FileDialogService service;
    return service;
}

// Qt reports a cancelled dialog as an empty string, which becomes nullopt here. A service's answer
// does not pass through this and must return nullopt itself.
std::optional<std::string> Answer(const QString& chosen) {
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace

std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter) {
    // The first argument is the service's save flag: false here, true in AskSaveFileName.
    if (Service()) return Service()(false, title, startDir, filter);
    return Answer(QFileDialog::getOpenFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startDir),
                                               QString::fromStdString(filter)));
}

std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath,
                                           const std::string& filter) {
    if (Service()) return Service()(true, title, startPath, filter);
    return Answer(QFileDialog::getSaveFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startPath),
                                               QString::fromStdString(filter)));
}

void SetFileDialogService(FileDialogService service) {
    Service() = std::move(service);
}

}  // namespace moneta
