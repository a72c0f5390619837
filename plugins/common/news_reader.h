// SPDX-License-Identifier: GPL-3.0-or-later
// Reading news replies: a section's headline list, one numbered line each
// (" 1 Headline"), and a story. Lines of noise between them are passed over.
#pragma once

#include <string>
#include <vector>

#include "tazu.h"

namespace plugin {

constexpr size_t kMaxHeadlines = 64;

/// The numbered lines of `text` (which it may change) before the prompt line
/// `prompt`, at most kMaxHeadlines, each cut to 79 characters.
std::vector<tagHEADLINE> ReadHeadlines(std::string& text, const char* prompt);

/// The story in `text`: the lines after the echo of the request up to the
/// prompt line `prompt`, without lines that hold no letter or digit (noise) and
/// without characters that are not printable; lines end in CR LF.
std::string ReadStory(const std::string& text, const char* prompt);

}  // namespace plugin
