// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the desktop's application entries: the keys that say what an entry
// starts, and its Exec line turned into an argument vector.
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// An empty words list stands for a line that is rejected as a whole as well as for a line with
// nothing in it: DesktopExecWords answers both with an empty vector.
struct ExecCase {
    const char* name;
    const char* exec;
    Words words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExecCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ExecCase& c, std::ostream* out) {
    *out << c.name;
}

// The lines are C++ literals, so one level of backslashes is gone before parsing. In
// escapes_inside_quotes the parser gets prog "say \"hi\" \$HOME" and must answer two words, the
// second with plain quotes and a literal $HOME that is not expanded.
const ExecCase kExecCases[] = {
    {"program_alone", "gnome-calculator", {"gnome-calculator"}},
    {"field_code_left_out", "qalculate-qt %f", {"qalculate-qt"}},
    {"arguments_kept_codes_dropped",
     "flatpak run org.gnome.Calculator --x %U",
     {"flatpak", "run", "org.gnome.Calculator", "--x"}},
    {"quoted_path_with_blanks", "\"/opt/my calc/calc\" -b", {"/opt/my calc/calc", "-b"}},
    {"escapes_inside_quotes", "prog \"say \\\"hi\\\" \\$HOME\"", {"prog", "say \"hi\" $HOME"}},
    {"percent_sign", "prog 100%%", {"prog", "100%"}},
    {"code_inside_a_word", "prog --file=%f", {"prog", "--file="}},
    {"no_shell_words_are_read", "prog; rm -rf x | y", {"prog;", "rm", "-rf", "x", "|", "y"}},
    {"blanks_around", "  prog   a  ", {"prog", "a"}},
    {"unclosed_quote", "prog \"a b", {}},
    {"unknown_field_code", "prog %z", {}},
    {"lone_percent_at_the_end", "prog %", {}},
    {"empty", "", {}},
};

class DesktopExecWordsTest : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExecWordsTest, Words) {
    EXPECT_EQ(plat::DesktopExecWords(GetParam().exec), GetParam().words);
}

// The name becomes part of the test's name, so each row needs a unique one made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, DesktopExecWordsTest, ::testing::ValuesIn(kExecCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The text mixes forms that must all be accepted: blanks around the equals sign, a closing
// semicolon that adds no empty category, a line ending in \r\n whose carriage return must not
// reach an argument, and a line without any key.
TEST(ParseDesktopEntry, ReadsTheEntryGroupOnly) {
    const plat::DesktopEntry entry = plat::ParseDesktopEntry(
        "# a comment\n"
        "[Desktop Entry]\n"
        "Name=Numbers\n"
        "Type = Application\n"
        "Categories=GTK;Utility;Calculator;\n"
        "Exec=numbers --basic %U\r\n"
        "TryExec=numbers\n"
        "not a key line\n"
        "[Desktop Action scientific]\n"
        "Exec=numbers --scientific\n"
        "Hidden=true\n");
    EXPECT_EQ(entry.szType, "Application");
    EXPECT_EQ(entry.categories, (Words{"GTK", "Utility", "Calculator"}));
    EXPECT_EQ(entry.exec, (Words{"numbers", "--basic"}));
    EXPECT_EQ(entry.szTryExec, "numbers");
    EXPECT_FALSE(entry.bHidden) << "a key of another group";
}

TEST(ParseDesktopEntry, HiddenAndMissingKeys) {
    const plat::DesktopEntry hidden = plat::ParseDesktopEntry("[Desktop Entry]\nHidden=true\n");
    EXPECT_TRUE(hidden.bHidden);
    EXPECT_TRUE(hidden.exec.empty());
    // The value would be a valid command, so an empty exec shows that keys ahead of the first
    // group header are ignored.
    const plat::DesktopEntry none = plat::ParseDesktopEntry("Exec=outside-any-group\n");
    EXPECT_TRUE(none.exec.empty());
    EXPECT_TRUE(none.szType.empty());
}

}  // namespace
