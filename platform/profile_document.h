// SPDX-License-Identifier: GPL-3.0-or-later
// The text of one profile file, parsed line by line so that a change touches
// only the lines it must and everything else is written back byte for byte.
//
// A line is a section header ("[name]", text after ']' ignored, a missing ']'
// tolerated), an entry ("key=value", blanks around key and value trimmed), or
// anything else (blank lines, ';' comments, lines without '=', stray bytes),
// which is kept but never read. Lines before the first header belong to no
// section. Names match without regard to ASCII case; when a section or key
// occurs twice, the first one counts. No I/O here: profile.cpp reads and
// writes the files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProfileDocument {
  public:
    /// Parses the bytes of a file (LF or CRLF line ends, any bytes).
    static ProfileDocument Parse(std::string_view bytes);
    /// The bytes to write back: unchanged lines exactly as they were read.
    std::string Serialize() const;

    /// The raw value (trimmed, quotes kept) of section/key; nullopt when absent.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    /// The keys of a section in file order, each once; empty when the section is absent.
    std::vector<std::string> Keys(std::string_view section) const;
    /// The section names in file order, each once.
    std::vector<std::string> Sections() const;

    /// Sets section/key=value: an existing key keeps its line (and spelling), a new
    /// key goes after the last content line of its section, a new section to the
    /// end of the file. Returns false when nothing had to change.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    /// Removes every line of key in the section. False when there was none.
    bool RemoveKey(std::string_view section, std::string_view key);
    /// Removes every section of that name with all its lines. False when there was none.
    bool RemoveSection(std::string_view section);

  private:
    enum class Kind { Other, Section, Entry };
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\n", "\r\n", or "" for a last line without one
        Kind kind = Kind::Other;
        std::string name{};   // section name or key, trimmed
        std::string value{};  // entry value, trimmed
    };
    static Line MakeLine(std::string text, std::string end, bool first);

    static constexpr size_t npos = static_cast<size_t>(-1);
    size_t FindSection(std::string_view name) const;
    size_t SectionEnd(size_t header) const;
    size_t FindEntry(size_t header, std::string_view key) const;
    size_t InsertionPoint(size_t header) const;
    void EndLastLine();
    void Insert(size_t at, std::string text);

    std::vector<Line> lines_;
    std::string newline_ = "\n";
};

/// Compares two names without regard to ASCII case.
bool SameProfileName(std::string_view a, std::string_view b);
/// The text without the blanks (space, tab, CR, VT, FF) around it.
std::string_view TrimProfileBlanks(std::string_view text);
