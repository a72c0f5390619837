// SPDX-License-Identifier: GPL-3.0-or-later
// A parser's input in a heap block of exactly its size, so that a parser reading
// or writing past the text's zero is caught by AddressSanitizer.
#pragma once

#include <cstring>
#include <memory>
#include <string>

class ExactText {
  public:
    explicit ExactText(const std::string& text)
        : size_(text.size()), bytes_(new char[text.size() + 1]) {
        std::memcpy(bytes_.get(), text.c_str(), text.size() + 1);
    }
    char* get() const { return bytes_.get(); }
    std::string str() const { return bytes_.get(); }
    /// Offset of a position returned by a parser, -1 for null, -2 outside the text.
    long OffsetOf(const char* position) const {
        if (!position) return -1;
        if (position < bytes_.get() || position > bytes_.get() + size_) return -2;
        return position - bytes_.get();
    }

  private:
    size_t size_;
    std::unique_ptr<char[]> bytes_;
};
