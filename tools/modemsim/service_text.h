// SPDX-License-Identifier: GPL-3.0-or-later
// Small text helpers the simulated services share.
#pragma once

#include <string>
#include <string_view>

namespace modemsim {

/// `text` without blanks around it, its letters in upper case.
std::string Command(std::string_view text);
/// `text` padded with blanks to `width`, and always followed by two blanks
/// at least, so columns stay two or more blanks apart.
std::string Column(const std::string& text, size_t width);

}  // namespace modemsim
