#include "app/services/file_dialog.h"

#include <QFileDialog>

namespace moneta {
namespace {

FileDialogService& Installed() {
    static FileDialogService service;
    return service;
}

std::optional<std::string> Chosen(const QString& name) {
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

}  // namespace

void SetFileDialogService(FileDialogService service) {
    Installed() = std::move(service);
}

std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter) {
    if (Installed()) return Installed()(false, title, startDir, filter);
    return Chosen(QFileDialog::getOpenFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startDir),
                                               QString::fromStdString(filter)));
}

std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath,
                                           const std::string& filter) {
    if (Installed()) return Installed()(true, title, startPath, filter);
    return Chosen(QFileDialog::getSaveFileName(parent, QString::fromStdString(title),
                                               QString::fromStdString(startPath),
                                               QString::fromStdString(filter)));
}

}  // namespace moneta
