// SPDX-License-Identifier: GPL-3.0-or-later
#include "news_reader.h"

#include <cstring>

namespace plugin {

namespace {

bool HasLetterOrDigit(const std::string& line) {
    for (char c : line)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Where the prompt line starts, or the text's end when the prompt is missing.
size_t PromptAt(const std::string& text, const char* prompt) {
    size_t at = text.rfind(prompt);
    return at == std::string::npos ? text.size() : at;
}

}  // namespace

std::vector<tagHEADLINE> ReadHeadlines(std::string& text, const char* prompt) {
    std::vector<tagHEADLINE> headlines;
    text.resize(PromptAt(text, prompt));
    char* line = text.data();
    char* end = text.data() + text.size();
    while (line < end && headlines.size() < kMaxHeadlines) {
        char* lineEnd = static_cast<char*>(std::memchr(line, '\n', size_t(end - line)));
        char* next = lineEnd ? lineEnd + 1 : end;
        char* first = line;
        while (first < next && (*first == ' ' || *first == '\t')) ++first;
        tagHEADLINE item{};
        char* after = nullptr;
        // Only a line that starts with its number: GETLISTITEM would take the
        // next line's text for a number standing alone.
        if (first < next && *first >= '0' && *first <= '9' &&
            GETLISTITEM(first, &item.wIndex, item.szHeadline, sizeof item.szHeadline, &after) &&
            after <= next) {
            headlines.push_back(item);
        }
        line = next;
    }
    return headlines;
}

std::string ReadStory(const std::string& text, const char* prompt) {
    size_t start = text.find('\n');  // the echo of the request ends its line
    if (start == std::string::npos) return {};
    const size_t end = PromptAt(text, prompt);
    std::string story;
    for (size_t at = start + 1; at < end;) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos || lineEnd > end) lineEnd = end;
        std::string line;
        for (size_t i = at; i < lineEnd; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0x20 && c < 0x7F) line += static_cast<char>(c);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (HasLetterOrDigit(line)) story += line + "\r\n";
        at = lineEnd + 1;
    }
    return story;
}

}  // namespace plugin
