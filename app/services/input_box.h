// SPDX-License-Identifier: GPL-3.0-or-later
// The seam through which the application asks the user for a line of text.
//
// By default a Qt input dialog asks; tests install a scripted answerer that
// records every prompt and gives queued answers.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace moneta {

/// Asks prompt under title with defaultText filled in; the text typed, or
/// nullopt when the user cancelled.
using InputBoxService = std::function<std::optional<std::string>(
    const std::string& prompt, const std::string& title, const std::string& defaultText)>;

/// Installs service (an empty function restores the Qt input dialog).
void SetInputBoxService(InputBoxService service);
/// Asks through the installed service (the dialog is centred over parent).
std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt,
                                    const std::string& title,
                                    const std::string& defaultText = std::string());

}  // namespace moneta
