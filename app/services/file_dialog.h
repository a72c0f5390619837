// The seam through which the application asks for a file name.
//
// By default Qt's file dialog asks; tests install a scripted chooser.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace moneta {

/// The file chosen to open (title, start directory, Qt name filters), or nullopt.
std::optional<std::string> AskOpenFileName(QWidget* parent, const std::string& title,
                                           const std::string& startDir, const std::string& filter);
/// The file chosen to save into (title, proposed path, Qt name filters), or nullopt.
std::optional<std::string> AskSaveFileName(QWidget* parent, const std::string& title,
                                           const std::string& startPath, const std::string& filter);

/// Answers a file question: save or open, title, start, filter.
using FileDialogService = std::function<std::optional<std::string>(
    bool save, const std::string& title, const std::string& start, const std::string& filter)>;
/// Installs service (an empty function restores the real QFileDialog).
void SetFileDialogService(FileDialogService service);

}  // namespace moneta
