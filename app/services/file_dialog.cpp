#include "app/services/file_dialog.h"

#include <QFileDialog>

namespace moneta {

namespace {

FileDialogService& InstalledService() {
    static FileDialogService service;
    return service;
}

std::optional<std::string> Answer(const QString& chosen) {
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace

void SetFileDialogService(FileDialogService service) {
    InstalledService() = std::move(service);
}

std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter) {
    if (InstalledService()) return InstalledService()(false, title, startDir, filter);
    return Answer(QFileDialog::getOpenFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startDir),
                                               QString::fromStdString(filter)));
}

std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath,
                                           const std::string& filter) {
    if (InstalledService()) return InstalledService()(true, title, startPath, filter);
    return Answer(QFileDialog::getSaveFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startPath),
                                               QString::fromStdString(filter)));
}

}  // namespace moneta
