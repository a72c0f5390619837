// SPDX-License-Identifier: GPL-3.0-or-later
// The seam of the file dialogs: the real QFileDialog, or a scripted answer in tests.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace moneta {

/// The path the user chose to open, nullopt when the dialog was cancelled.
/// filter is a Qt name filter ("PDF files (*.pdf)"), startDir where it opens.
std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter);
/// The path the user chose to save to, nullopt when the dialog was cancelled;
/// startPath is the folder and proposed name.
std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath, const std::string& filter);

/// Answers a file dialog instead of showing it: save tells which of the two was asked.
using FileDialogService = std::function<std::optional<std::string>(
    bool save, const std::string& title, const std::string& start, const std::string& filter)>;
/// Installs service (an empty function restores the real QFileDialog).
void SetFileDialogService(FileDialogService service);

}  // namespace moneta
