// The seam through which windows ask the user for a file name.
//
// By default the common open and save dialogs (QFileDialog) are shown; tests
// install a scripted service that records the request and answers it.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace moneta {

/// Answers one request: save or open, the dialog's title, where it starts (a
/// directory or a path) and its filter ("Text (*.txt);;All Files (*.*)").
/// nullopt when the user cancelled.
using FileDialogService = std::function<std::optional<std::string>(
    bool save, const std::string& title, const std::string& start, const std::string& filter)>;

/// Installs service (an empty function restores the real QFileDialog).
void SetFileDialogService(FileDialogService service);

/// The file the user picks to open; nullopt when cancelled.
std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter);
/// The file the user names to save into; nullopt when cancelled.
std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath, const std::string& filter);

}  // namespace moneta
