// SPDX-License-Identifier: GPL-3.0-or-later
// The seam of the text clipboard: the desktop's clipboard, or a recorder in tests.
#pragma once

#include <functional>
#include <string>

namespace moneta {

/// Replaces the clipboard's text with text (UTF-8, plain text).
void SetClipboardText(const std::string& text);

/// Receives what would go to the clipboard.
using ClipboardService = std::function<void(const std::string& text)>;
/// Installs service (an empty function restores the desktop's clipboard).
void SetClipboardService(ClipboardService service);

}  // namespace moneta
