// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile_document.h"

#include "platform/ascii.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Hand-edited files sometimes start with a byte order mark; it is no part of the first line.
std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
}

bool IsContent(std::string_view text) {
    std::string_view trimmed = TrimProfileBlanks(text);
    return !trimmed.empty() && trimmed.front() != ';';
}

}  // namespace

bool SameProfileName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// The result points into the caller's text and must not outlive it; text of blanks alone gives an
// empty view.
std::string_view TrimProfileBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

ProfileDocument::Line ProfileDocument::MakeLine(std::string text, std::string end, bool first) {
    Line line{std::move(text), std::move(end)};
    std::string_view body = line.text;
    // Dropping the byte order mark narrows only this view; line.text still has it, so Serialize
    // writes it back.
    if (first) body = WithoutByteOrderMark(body);
    body = TrimProfileBlanks(body);
    if (body.empty() || body.front() == ';') return line;
    if (body.front() == '[') {
        size_t close = body.find(']');
        line.kind = Kind::Section;
        // In "[ab] x" close is 3, so two characters from index 1 give "ab"; without a ']' the name
        // runs to the end of the line.
        line.name = TrimProfileBlanks(body.substr(1, close == body.npos ? body.npos : close - 1));
        return line;
    }
    // The first '=' splits, so "a=b=c" is key "a" with value "b=c". A ';' after the value starts
    // no comment and stays part of it.
    size_t equals = body.find('=');
    if (equals == body.npos) return line;
    line.kind = Kind::Entry;
    line.name = TrimProfileBlanks(body.substr(0, equals));
    line.value = TrimProfileBlanks(body.substr(equals + 1));
    return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view bytes) {
    ProfileDocument doc;
    bool newlineSeen = false;
    while (!bytes.empty()) {
        size_t lf = bytes.find('\n');
        std::string_view text = bytes.substr(0, lf);
        std::string end;
        if (lf != bytes.npos) {
            end = "\n";
            if (!text.empty() && text.back() == '\r') {
                text.remove_suffix(1);
                end = "\r\n";
            }
            // The first line end found is used for inserted lines; a file without any keeps the
            // default "\n".
            if (!newlineSeen) doc.newline_ = end;
            newlineSeen = true;
        }
        doc.lines_.push_back(MakeLine(std::string(text), std::move(end), doc.lines_.empty()));
        bytes = lf == bytes.npos ? std::string_view() : bytes.substr(lf + 1);
    }
    return doc;
}

std::string ProfileDocument::Serialize() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += line.text;
        bytes += line.end;
    }
    return bytes;
}

size_t ProfileDocument::FindSection(std::string_view name) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && SameProfileName(lines_[i].name, name)) return i;
    }
    return npos;
}

size_t ProfileDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

// header must be a real index: npos + 1 wraps to 0 and would search from the top of the file.
size_t ProfileDocument::FindEntry(size_t header, std::string_view key) const {
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Entry && SameProfileName(lines_[i].name, key)) return i;
    }
    return npos;
}

std::optional<std::string> ProfileDocument::Value(std::string_view section,
                                                  std::string_view key) const {
    size_t header = FindSection(section);
    if (header == npos) return std::nullopt;
    size_t entry = FindEntry(header, key);
    if (entry == npos) return std::nullopt;
    return lines_[entry].value;
}

std::vector<std::string> ProfileDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    size_t header = FindSection(section);
    if (header == npos) return keys;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        // Keeps an entry only if looking up its name lands on this very line, so "a=1" followed by
        // "A=2" lists just "a".
        if (lines_[i].kind == Kind::Entry && FindEntry(header, lines_[i].name) == i) {
            keys.push_back(lines_[i].name);
        }
    }
    return keys;
}

std::vector<std::string> ProfileDocument::Sections() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == Kind::Section && FindSection(lines_[i].name) == i) {
            names.push_back(lines_[i].name);
        }
    }
    return names;
}

// A new key goes before the blank lines and comments that end a section, since
// those usually introduce the next one.
size_t ProfileDocument::InsertionPoint(size_t header) const {
    // Starting at the header puts the key right below it when the section has no content. With the
    // header at 0, "a=1" at 1, a blank line at 2 and a comment at 3, the result is 2.
    size_t last = header;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        if (IsContent(lines_[i].text)) last = i;
    }
    return last + 1;
}

void ProfileDocument::EndLastLine() {
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = newline_;
}

void ProfileDocument::Insert(size_t at, std::string text) {
    // Without this, "c=3" inserted after an unended "b=2" would read back as "b=2c=3".
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  MakeLine(std::move(text), newline_, false));
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    size_t header = FindSection(section);
    if (header == npos) {
        EndLastLine();
        if (!lines_.empty() && !TrimProfileBlanks(lines_.back().text).empty())
            Insert(lines_.size(), "");
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::string(key) + "=" + std::string(value));
        return true;
    }
    // Only the first section of that name is searched; a key found only in a later one is added to
    // the first, where Value looks.
    size_t entry = FindEntry(header, key);
    if (entry == npos) {
        Insert(InsertionPoint(header), std::string(key) + "=" + std::string(value));
        return true;
    }
    Line& line = lines_[entry];
    // Values are compared exactly, so "Yes" to "yes" is a change, while setting "v" on the line "k
    // = v" leaves its blanks alone.
    if (line.value == value && TrimProfileBlanks(value) == value) return false;
    line = MakeLine(line.name + "=" + std::string(value), line.end, entry == 0);
    return true;
}

bool ProfileDocument::RemoveKey(std::string_view section, std::string_view key) {
    size_t header = FindSection(section);
    if (header == npos) return false;
    bool removed = false;
    // Erasing only the first match would let a later duplicate become the value. Entries lie below
    // the header, so its index stays right.
    for (size_t entry; (entry = FindEntry(header, key)) != npos; removed = true) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(entry));
    }
    return removed;
}

bool ProfileDocument::RemoveSection(std::string_view section) {
    bool removed = false;
    // Each erase shifts the lines, so the search starts over. Comments just above the next header
    // go too, as they lie before SectionEnd.
    for (size_t header; (header = FindSection(section)) != npos; removed = true) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    }
    return removed;
}
