// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/windir.h"
#include "tests/support/row_name.h"
#include "tests/support/temp_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened gives an empty string, so a missing file and an empty one look the
// same here.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// This rewrites an existing file in place and keeps its inode, unlike the replacement done by the
// profile writer. The temporary stream closes at the end of the statement, so the bytes are in the
// file when the function returns.
void Spill(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test works on a file of its own in the Windows directory.
class ProfileTest : public ::testing::Test {
  protected:
    // The names of parameterized tests contain a slash, which would point into a subdirectory:
    // "ReadsValue/MissingKey" becomes ReadsValue_MissingKey.ini.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        file_ = name + ".ini";
        path_ = WindowsDirectory() + "/" + file_;
        // Clears what an earlier run left behind. A file that is not there is no error.
        fs::remove(path_);
    }
    void Put(const std::string& bytes) { Spill(path_, bytes); }
    std::string Contents() const { return Slurp(path_); }
    // The size includes the closing NUL and the returned count does not, so the default of 256
    // gives at most 255 characters. The buffer is filled with a byte other than NUL, so the check
    // on the terminator passes only if the call wrote it. The size must be at least 1, or there is
    // no terminator to look at.
    std::string Read(const char* section, const char* key, const char* def = "?",
                     DWORD size = 256) {
        std::string buffer(size, '\x7f');
        DWORD n = GetPrivateProfileString(section, key, def, buffer.data(), size, file_.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }

    std::string file_;
    std::string path_;
};

// file and expected are std::string because one file holds NUL bytes, at which a plain C string
// would end. def stays a pointer so that a null default can be passed.
struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
};

// The value is far longer than the read buffer. The key z after it shows that reading picks up
// again at the right line.
std::string LongLine() {
    return "[S]\nk=" + std::string(100000, 'a') + "\nz=1\n";
}

const ReadCase kReadCases[] = {
    {"SectionAndKeyIgnoreCase", "[Moneta]\nBase Currency=13\n", "MONETA", "base currency", "?",
     "13"},
    {"ArgumentsTrimmed", "[Currency 0]\nName=Yen\n", " Currency 0 ", " Name ", "?", "Yen"},
    {"HeaderBlanksIgnored", "[ Currency 0 ]\nName=Yen\n", "Currency 0", "Name", "?", "Yen"},
    {"MissingSection", "[A]\nk=v\n", "B", "k", "dflt", "dflt"},
    {"MissingKey", "[A]\nk=v\n", "A", "x", "dflt", "dflt"},
    {"MissingFileGivesDefault", "", "A", "k", "dflt", "dflt"},
    {"NullDefaultIsEmpty", "[A]\n", "A", "k", nullptr, ""},
    {"EmptyValueIsNotDefault", "[A]\nk=\n", "A", "k", "dflt", ""},
    {"BlanksAroundTrimmedInnerKept", "[A]\n  k  =  a b  c \t\n", "A", "k", "?", "a b  c"},
    {"QuotesRemoved", "[A]\nk=\"  x y \"\n", "A", "k", "?", "  x y "},
    {"LoneQuoteKept", "[A]\nk=\"\n", "A", "k", "?", "\""},
    {"UnbalancedQuoteKept", "[A]\nk=\"abc\n", "A", "k", "?", "\"abc"},
    {"EqualsInValue", "[A]\nk=a=b\n", "A", "k", "?", "a=b"},
    {"FirstDuplicateKeyWins", "[A]\nk=1\nK=2\n", "A", "k", "?", "1"},
    {"FirstDuplicateSectionWins", "[A]\nk=1\n[a]\nk=2\nx=3\n", "A", "x", "?", "?"},
    {"CrLfLineEnds", "[A]\r\nk=v\r\n", "A", "k", "?", "v"},
    {"NoFinalNewline", "[A]\nk=v", "A", "k", "?", "v"},
    {"CommentIsNoKey", "[A]\n;k=v\n", "A", ";k", "?", "?"},
    {"LineWithoutEqualsSkipped", "[A]\ngarbage line\nk=v\n", "A", "k", "?", "v"},
    {"KeysBeforeAnyHeaderBelongNowhere", "k=v\n[A]\n", "A", "k", "?", "?"},
    {"MissingBracketTolerated", "[A\nk=v\n", "A", "k", "?", "v"},
    {"TextAfterBracketIgnored", "[A] ; note\nk=v\n", "A", "k", "?", "v"},
    {"BinaryBytesSkipped", "[A]\n\x01\x02\xff\xfe\n\0\0zz\nk=v\n"s, "A", "k", "?", "v"},
    {"ByteOrderMarkIgnored", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "?", "v"},
    {"VeryLongLineCut", LongLine(), "S", "k", "?", std::string(255, 'a')},
    {"AfterVeryLongLine", LongLine(), "S", "z", "?", "1"},
    {"ValueNotInNextSection", "[A]\n[B]\nk=v\n", "A", "k", "?", "?"},
};

class ProfileReadTest : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, ReadsValue) {
    // An empty file text means that no file is made at all, which is how MissingFileGivesDefault
    // works.
    if (!GetParam().file.empty()) Put(GetParam().file);
    EXPECT_EQ(Read(GetParam().section, GetParam().key, GetParam().def), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, ValueIsCutToBuffer) {
    Put("[A]\nk=abcdef\n");
    // Four bytes hold three characters and the NUL; one byte holds the NUL alone.
    EXPECT_EQ(Read("A", "k", "?", 4), "abc");
    EXPECT_EQ(Read("A", "k", "?", 1), "");
    // The default is cut by the same rule as a stored value: five bytes leave four characters.
    EXPECT_EQ(Read("A", "missing", "defaultvalue", 5), "defa");
    char untouched = 'x';
    // With size 0 there is no room even for a NUL, so the buffer must not be touched.
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", &untouched, 0, file_.c_str()), 0u);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(ProfileTest, NullKeyListsKeysOnce) {
    Put("[S]\na=1\nB=2\n;c=3\nnoequals\nA=4\n[T]\ne=5\n");
    // A null key asks for the key names. The comment and the line without an equals sign are left
    // out, and A=4 repeats a in another case. The count of 4 is "a", "B" and the NUL after each.
    // The strings are built with a length because a literal would end at its first NUL.
    EXPECT_EQ(Read("s", nullptr), std::string("a\0B\0", 4));
    EXPECT_EQ(ReadProfileString("s", nullptr, "?", file_.c_str()), std::string("a\0B\0", 4));
    char buffer[16];
    // The fill shows that the second closing NUL, which the count leaves out, was written by the
    // call.
    std::memset(buffer, 'x', sizeof buffer);
    DWORD n = GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, file_.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(std::string(buffer, 5), std::string("a\0B\0\0", 5));
}

TEST_F(ProfileTest, KeyListCutEndsInTwoNuls) {
    Put("[S]\nalpha=1\nbeta=2\n");
    // The whole list would need 12 bytes: "alpha" and "beta" with a NUL each, and one more to
    // close it. In 9 bytes the last two are kept for NULs, so 7 bytes of the list remain, "alpha",
    // its NUL and "b", and 7 is returned.
    char buffer[9];
    std::memset(buffer, 'x', sizeof buffer);
    DWORD n = GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, file_.c_str());
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::string(buffer, 9), "alpha\0b\0\0"s);
}

// A list whose first names fill the buffer to its last byte, with more names to
// come, is cut there: the names that fit and the closing NULs, nothing beyond.
TEST_F(ProfileTest, ListThatExactlyFillsTheBufferIsCutSafely) {
    struct Case {
        const char* name;
        const char* file;
        const char* section;  // nullptr: the section names
        DWORD size;
        std::string expected;  // the buffer's bytes
    } cases[] = {
        {"sections", "[ab]\n[c]\n", nullptr, 4, "ab\0\0"s},
        {"keys", "[s]\nab=1\nc=2\n", "s", 4, "ab\0\0"s},
        {"three sections", "[a]\n[b]\n[c]\n", nullptr, 5, "a\0b\0\0"s},
        {"long second key", "[s]\nab=1\ncdefgh=2\n", "s", 4, "ab\0\0"s},
        {"two-byte buffer", "[ab]\n[c]\n", nullptr, 2, "\0\0"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.file);
        // Eight spare bytes behind the stated size catch a write past the end.
        std::string buffer(c.size + 8, 'x');
        DWORD n =
            GetPrivateProfileString(c.section, nullptr, "", buffer.data(), c.size, file_.c_str());
        // A cut list returns the size less its two closing NULs: for "three sections" the size 5
        // gives 3, which is "a", a NUL and "b". For the two-byte buffer nothing is left but the
        // NULs, and the count is 0.
        EXPECT_EQ(n, c.size - 2);
        EXPECT_EQ(buffer.substr(0, c.size), c.expected);
        EXPECT_EQ(buffer.substr(c.size), std::string(8, 'x'));  // nothing written past the end
    }
}

TEST_F(ProfileTest, KeyListOfMissingSectionIsEmpty) {
    Put("[S]\na=1\n");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetPrivateProfileString("T", nullptr, "", buffer, 4, file_.c_str()), 0u);
    // Even an empty list is closed by two NULs, so a caller that walks the names stops at once.
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\0');
}

TEST_F(ProfileTest, NullSectionListsSections) {
    Put("[One]\n[two]\n[ONE]\n[Three]\n");
    // ONE is the same section as One, which is listed once in its first spelling. The 14 bytes are
    // 4 for One, 4 for two and 6 for Three, each with its NUL.
    EXPECT_EQ(Read(nullptr, nullptr), std::string("One\0two\0Three\0", 14));
    EXPECT_EQ(ReadProfileString(nullptr, nullptr, "?", file_.c_str()),
              std::string("One\0two\0Three\0", 14));
}

struct IntCase {
    const char* value;  // nullptr: key absent
    int expected;
};

class ProfileIntTest : public ProfileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsLeadingNumber) {
    // A null value writes the section without the key, which differs from an empty value, where
    // the key is there with nothing after the equals sign.
    Put(GetParam().value ? std::string("[A]\nk=") + GetParam().value + "\n" : "[A]\n");
    // The call returns an unsigned number, so the cast brings back -1. The default 77 appears when
    // the key is absent or its value is empty. Text that does not start with a number, such as
    // "abc" or "- 3", gives 0 instead, and numbers out of range stop at INT_MAX or INT_MIN.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("a", "K", 77, file_.c_str())),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntTest,
                         ::testing::Values(IntCase{"12", 12}, IntCase{"12abc", 12},
                                           IntCase{"-1", -1}, IntCase{"+7", 7}, IntCase{" 42 ", 42},
                                           IntCase{"\"5\"", 5}, IntCase{"abc", 0},
                                           IntCase{"- 3", 0}, IntCase{"", 77}, IntCase{nullptr, 77},
                                           IntCase{"99999999999", INT_MAX},
                                           IntCase{"-99999999999", INT_MIN}, IntCase{"1.5", 1}),
                         [](const auto& info) {
                             // The absent key has a null value, which cannot serve as a name, so a
                             // word replaces it.
                             return RowName(info.index,
                                            info.param.value ? info.param.value : "absent");
                         });

// A null key deletes the whole section whatever the value is, and a null value deletes the key. An
// empty string is a real value and is written as "k=".
struct WriteCase {
    const char* name;
    std::string before;  // empty: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

const WriteCase kWriteCases[] = {
    {"ChangeKeepsEverythingElse", "; head\n[A]\nx = 1\n\n[B]\ny=2\n", "A", "x", "9",
     "; head\n[A]\nx=9\n\n[B]\ny=2\n"},
    {"KeySpellingOfFileKept", "[A]\nBase Currency=1\n", "a", "BASE CURRENCY", "2",
     "[A]\nBase Currency=2\n"},
    {"NewKeyBeforeTrailingBlankAndComment", "[A]\nx=1\n\n; about B\n[B]\ny=2\n", "A", "z", "3",
     "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n"},
    {"NewKeyAfterUnknownLine", "[A]\nx=1\njunk\n[B]\n", "A", "z", "3",
     "[A]\nx=1\njunk\nz=3\n[B]\n"},
    {"NewKeyInEmptySection", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
    {"NewKeyInLastSection", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"NewKeyWithoutFinalNewline", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"NewSectionAtEnd", "[A]\nx=1\n", "C", "k", "v", "[A]\nx=1\n\n[C]\nk=v\n"},
    {"NewSectionAfterBlankLine", "[A]\nx=1\n\n", "C", "k", "v", "[A]\nx=1\n\n[C]\nk=v\n"},
    {"NewSectionWithoutFinalNewline", "[A]\nx=1", "C", "k", "v", "[A]\nx=1\n\n[C]\nk=v\n"},
    {"NewFile", "", "A", "k", "v", "[A]\nk=v\n"},
    {"CrLfKept", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
    {"CrLfChangedLineKeepsItsEnd", "[A]\r\nx=1\r\n[B]\r\n", "A", "x", "2", "[A]\r\nx=2\r\n[B]\r\n"},
    {"InnerBlanksWritten", "[A]\n", "A", "k", "a  b", "[A]\nk=a  b\n"},
    {"EmptyValueWritten", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
    {"NullValueDeletesKeyAndDuplicates", "[A]\nx=1\ny=2\nX=3\n[B]\nx=4\n", "A", "x", nullptr,
     "[A]\ny=2\n[B]\nx=4\n"},
    {"NullKeyDeletesSection", "[A]\nx=1\n\n[B]\ny=2\n[a]\nz=3\n", "a", nullptr, nullptr,
     "[B]\ny=2\n"},
    {"NullKeyDeletesSectionWhateverTheValue", "[A]\nx=1\n[B]\n", "A", nullptr, "v", "[B]\n"},
    {"UnknownBytesKept", "\x01junk\n[A]\n\xff\xfe\n\0z\nx=1\n"s, "A", "x", "2",
     "\x01junk\n[A]\n\xff\xfe\n\0z\nx=2\n"s},
    {"UnrelatedSectionWithDuplicateUntouched", "[A]\nx=1\n[A]\nx=5\n", "A", "x", "2",
     "[A]\nx=2\n[A]\nx=5\n"},
};

class ProfileWriteTest : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, KeepsTheRest) {
    const WriteCase& c = GetParam();
    // As in the read cases, an empty text makes no file, so NewFile also shows that the write
    // creates one.
    if (!c.before.empty()) Put(c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str()));
    // The whole file is compared byte for byte, so a change to a comment, a blank line, a line end
    // or an unknown byte shows up.
    EXPECT_EQ(Contents(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, WrittenValueReadsBack) {
    ASSERT_TRUE(WritePrivateProfileString("Currency 3", "Rate", "1.4100", file_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Currency 3", "Name", "Swiss Francs", file_.c_str()));
    EXPECT_EQ(Read("currency 3", "rate"), "1.4100");
    EXPECT_EQ(Read("Currency 3", "Name"), "Swiss Francs");
    ASSERT_TRUE(WritePrivateProfileString("Currency 3", "Rate", nullptr, file_.c_str()));
    EXPECT_EQ(Read("Currency 3", "Rate"), "?");
    ASSERT_TRUE(WritePrivateProfileString("Currency 3", nullptr, nullptr, file_.c_str()));
    EXPECT_EQ(Read("Currency 3", "Name"), "?");
}

TEST_F(ProfileTest, RelativeNameIsInWindowsDirectory) {
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "v", file_.c_str()));
    EXPECT_EQ(Contents(), "[A]\nk=v\n");
    // The name with a directory must reach the same file as the bare one.
    EXPECT_EQ(ReadProfileString("A", "k", "", path_.c_str()), "v");  // absolute name as well
}

TEST_F(ProfileTest, WinIniCalls) {
    // These calls take no file name and work on win.ini in the Windows directory.
    std::string winIni = WindowsDirectory() + "/win.ini";
    ASSERT_TRUE(WriteProfileString("Intl", "sDecimal", ","));
    EXPECT_NE(Slurp(winIni).find("[Intl]\nsDecimal=,\n"), std::string::npos);
    // Two bytes are just enough for the comma and its NUL.
    char buffer[2];
    EXPECT_EQ(GetProfileString("intl", "SDECIMAL", ".", buffer, 2), 1u);
    EXPECT_EQ(buffer[0], ',');
    ASSERT_TRUE(WriteProfileString("Intl", "iDigits", "3"));
    EXPECT_EQ(GetProfileInt("Intl", "iDigits", 2), 3u);
    // Deleting the section removes this test's entries from win.ini, which is not the test's own
    // file and is not cleared by SetUp. The default of 2 then shows that the 3 is gone.
    ASSERT_TRUE(WriteProfileString("Intl", nullptr, nullptr));
    EXPECT_EQ(GetProfileInt("Intl", "iDigits", 2), 2u);
}

TEST_F(ProfileTest, UnchangedValueLeavesFileAlone) {
    Put("[A]\nk=v\n");
    struct stat before;
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", file_.c_str()));
    // Deleting a key or a section that is not there counts as success, and needs no write either.
    EXPECT_TRUE(WritePrivateProfileString("A", "absent", nullptr, file_.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("Absent", nullptr, nullptr, file_.c_str()));
    struct stat after;
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);  // an atomic replacement makes a new inode
}

TEST_F(ProfileTest, TextThatWouldNotReadBackIsRefused) {
    const std::string original = "[A]\nk=v\n";
    Put(original);
    // Written as it stands, this value would spill over its line and start a section Com with a
    // Password key of its own.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x\n[Com]\nPassword=y", file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "x\ry", file_.c_str()));
    // The line would be "a=b=v", and reading splits at the first equals sign: key a with the value
    // "b=v".
    EXPECT_FALSE(WritePrivateProfileString("A", "a=b", "v", file_.c_str()));
    // A line that begins with a bracket would be read as a section header.
    EXPECT_FALSE(WritePrivateProfileString("A", "[B]", "v", file_.c_str()));
    // The header would be "[A]]", which ends at the first bracket and so names section A instead.
    EXPECT_FALSE(WritePrivateProfileString("A]", "k", "v", file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A\nB", "k", "v", file_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", file_.c_str()));
    EXPECT_EQ(Contents(), original);
}

TEST_F(ProfileTest, ExternalChangeIsSeen) {
    Put("[A]\nk=1\n");
    EXPECT_EQ(Read("A", "k"), "1");
    // A cache that compared just size, inode and whole seconds would still answer 1 here.
    Put("[A]\nk=2\n");  // same size, same inode, same second
    EXPECT_EQ(Read("A", "k"), "2");
    std::string other = path_ + ".new";
    Spill(other, "[A]\nk=3\n");
    // This time the file arrives by rename, as an editor or another writer would save it, and the
    // inode changes.
    fs::rename(other, path_);
    EXPECT_EQ(Read("A", "k"), "3");
    fs::remove(path_);
    EXPECT_EQ(Read("A", "k"), "?");
}

TEST_F(ProfileTest, OwnWriteIsSeenByNextRead) {
    // The writes follow so closely that file times may not tell them apart, and from 0 to 9 the
    // size stays the same too.
    for (int i = 0; i < 20; ++i) {
        std::string value = std::to_string(i);
        ASSERT_TRUE(WritePrivateProfileString("A", "k", value.c_str(), file_.c_str()));
        ASSERT_EQ(Read("A", "k"), value);
    }
}

// The write goes through a temporary file beside the target; when that cannot be
// made, the write fails and the file is as it was.
TEST_F(ProfileTest, FailedReplacementLeavesFileUnchanged) {
    // The 250 characters fit within the usual limit of 255 bytes for a file name. The temporary
    // adds ".tmp." and six characters, which makes 261, so it cannot be created.
    std::string name(250, 'n');
    std::string path = WindowsDirectory() + "/" + name;
    Spill(path, "[A]\nk=old\n");
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", name.c_str()));
    EXPECT_EQ(Slurp(path), "[A]\nk=old\n");
    EXPECT_EQ(ReadProfileString("A", "k", "", name.c_str()), "old");
    // The file does not have this test's own name, so SetUp of a later run would not clear it.
    fs::remove(path);
}

TEST_F(ProfileTest, ReadOnlyDirectoryRefusesWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    std::string dir = WindowsDirectory() + "/readonly";
    fs::create_directories(dir);
    std::string path = dir + "/x.ini";
    Spill(path, "[A]\nk=old\n");
    // Files in the directory can still be opened, but none can be created or renamed there.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", path.c_str()));
    // The rights come back before the checks, so that the directory can be written and cleaned up
    // again even if a check fails.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(Slurp(path), "[A]\nk=old\n");
}

// Renaming over a file needs rights on the directory, not on the file. The directory is writable
// here, so the refusal has to come from looking at the file's own permissions.
TEST_F(ProfileTest, ReadOnlyFileRefusesWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    Put("[A]\nk=old\n");
    fs::permissions(path_, fs::perms::owner_read);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "new", file_.c_str()));
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Contents(), "[A]\nk=old\n");
}

TEST_F(ProfileTest, ReplacementKeepsPermissions) {
    Put("[A]\nk=old\n");
    // The replacement is a new file with a mode of its own, so the old mode has to be carried over
    // to it.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", file_.c_str()));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProfileTest, UnreadableFileIsNeverReplaced) {
    fs::create_directories(path_);  // a directory where the file should be
    EXPECT_EQ(Read("A", "k"), "?");
    // The read above gives the default just as for a missing file, but the write must tell the two
    // apart: what could not be read must not be taken for empty and written anew.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", file_.c_str()));
    EXPECT_TRUE(fs::is_directory(path_));
    fs::remove(path_);
}

TEST_F(ProfileTest, MissingDirectoryFailsCleanly) {
    std::string path = WindowsDirectory() + "/no/such/dir/x.ini";
    // The write creates a missing file but not missing directories.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "v", path.c_str()));
    EXPECT_EQ(ReadProfileString("A", "k", "dflt", path.c_str()), "dflt");
}

TEST_F(ProfileTest, FindDistinguishesAbsentFromEmpty) {
    Put("[ports]\nCOM1=\nCOM2=/dev/ttyUSB0\n");
    // An empty value comes back as an empty string and a missing key as nullopt, a difference that
    // a read with the default "" would hide.
    EXPECT_EQ(FindProfileString("ports", "COM1", file_.c_str()), std::optional<std::string>(""));
    EXPECT_EQ(FindProfileString("ports", "com2", file_.c_str()),
              std::optional<std::string>("/dev/ttyUSB0"));
    EXPECT_EQ(FindProfileString("ports", "COM3", file_.c_str()), std::nullopt);
}

// Writers in several processes at once: every key any of them wrote is there at
// the end, none lost to another writer's replacement of the file.
TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
    Put("[Race]\n");
    // Four writers with 40 keys each make 160 keys to find at the end.
    constexpr int kWriters = 4, kKeys = 40;
    std::vector<std::unique_ptr<QProcess>> writers;
    // All the processes are started before the first is waited for, so that their writes overlap.
    // The pointers are needed because a QProcess cannot be copied or moved into a vector.
    for (int w = 0; w < kWriters; ++w) {
        auto writer = std::make_unique<QProcess>();
        // The prefix keeps the writers' keys apart: the first writes from w0_0 on, the second from
        // w1_0. The names must match those built in the reading loop below.
        writer->start(
            QString::fromStdString(BuiltBinary("platform_profile_writer")),
            {QString::fromStdString(path_), QString("w%1_").arg(w), QString::number(kKeys)});
        writers.push_back(std::move(writer));
    }
    for (auto& writer : writers) {
        // If a writer hangs, the test ends here, and destroying the QProcess objects kills those
        // still running.
        ASSERT_TRUE(writer->waitForFinished(3000));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    int missing = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "w" + std::to_string(w) + "_" + std::to_string(k);
            if (Read("Race", key.c_str()) != "1") ++missing;
        }
    }
    EXPECT_EQ(missing, 0);
}

TEST_F(ProfileTest, EntriesAreWrittenInOneReplacement) {
    Put("; kept\n[A]\nk=old\n");
    struct stat before {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    // The entry for j comes after the one for section B but still lands in A, because the entries
    // are placed by section and not in the order of the list.
    ASSERT_TRUE(
        WriteProfileEntries({{"A", "k", "new"}, {"B", "x", "1"}, {"A", "j", "2"}}, file_.c_str()));
    EXPECT_EQ(Contents(), "; kept\n[A]\nk=new\nj=2\n\n[B]\nx=1\n");
    struct stat after {};
    ASSERT_EQ(stat(path_.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not edited in place
}

TEST_F(ProfileTest, EntriesFillInWhatIsMissingWhenAskedToKeepThePresent) {
    Put("[A]\nk=mine\n");
    // The last argument keeps values that are there: k stays "mine" while the missing j is added.
    ASSERT_TRUE(
        WriteProfileEntries({{"A", "k", "default"}, {"A", "j", "default"}}, file_.c_str(), true));
    EXPECT_EQ(Contents(), "[A]\nk=mine\nj=default\n");
}

TEST_F(ProfileTest, EntriesThatWouldNotReadBackWriteNothing) {
    Put("[A]\nk=old\n");
    struct Case {
        const char* name;
        ProfileEntry bad;
    } cases[] = {
        {"line break in value", {"A", "j", "x\ny"}},
        {"equals sign in key", {"A", "j=k", "1"}},
        {"bracket in section", {"A]", "j", "1"}},
        {"empty key", {"A", "", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The good entry stands first on purpose. It must not reach the file either, so the
        // entries have to be checked before anything is written.
        EXPECT_FALSE(WriteProfileEntries({{"A", "k", "new"}, c.bad}, file_.c_str()));
        EXPECT_EQ(Contents(), "[A]\nk=old\n");
    }
}

// A save killed part-way leaves its temporary beside the file; the next write
// removes it, but never one that a writer still holds, nor files that only look alike.
TEST_F(ProfileTest, NextWriteRemovesTemporariesLeftByAKilledSave) {
    Put("[A]\nk=old\n");
    const std::string dir = WindowsDirectory() + "/";
    // A temporary is named after its file, then ".tmp." and six letters or digits. The names in
    // alike each miss this in one way: no ".tmp.", five characters, eight characters, a hyphen, or
    // another file's name in front.
    const std::string left = path_ + ".tmp.Dpv0pN";
    const std::string held = path_ + ".tmp.HeLd42";
    const std::vector<std::string> alike = {path_ + ".backup", path_ + ".tmp.short",
                                            path_ + ".tmp.toolong7", path_ + ".tmp.ab-cde",
                                            dir + "other.ini.tmp.Dpv0pN"};
    Spill(left, "[A]\nk=half");
    Spill(held, "[A]\n");
    for (const std::string& path : alike) Spill(path, "mine");
    // A flock lock belongs to the open file, not to the process. When the write below opens the
    // temporary itself, it meets this lock as if another process held it.
    int writer = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);  // as a writer holds its temporary

    ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", file_.c_str()));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held));
    for (const std::string& path : alike) EXPECT_TRUE(fs::exists(path)) << path;
    // The half-written text in the leftover must not find its way into the file; the new value is
    // built on the old contents.
    EXPECT_EQ(Contents(), "[A]\nk=new\n");

    // Closing the only descriptor releases the lock, which is what also happens when a writing
    // process dies.
    close(writer);  // the writer is gone: its temporary goes with the next write
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "newer", file_.c_str()));
    EXPECT_FALSE(fs::exists(held));
    // The lookalikes are never removed by a write, so the test does it.
    for (const std::string& path : alike) fs::remove(path);
}

TEST_F(ProfileTest, WritesLeaveNoTemporaryBehind) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WritePrivateProfileString("A", "k", std::to_string(i).c_str(), file_.c_str()));
    // The search goes by this test's own file name, so temporaries of other tests in the same
    // directory do not count.
    for (const auto& entry : fs::directory_iterator(WindowsDirectory()))
        EXPECT_EQ(entry.path().filename().string().find(file_ + ".tmp."), std::string::npos)
            << entry.path();
}

TEST_F(ProfileTest, WriteThroughALinkReplacesItsTarget) {
    const std::string target = WindowsDirectory() + "/" + file_ + ".target";
    Spill(target, "[A]\nk=old\n");
    // Renaming a new file onto path_ would replace the link itself with a plain file and leave the
    // target old. The write has to follow the link first and replace what it points to.
    fs::create_symlink(target, path_);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "new", file_.c_str()));
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Slurp(target), "[A]\nk=new\n");
    // This removes the link and not what it points to, so the target needs a call of its own.
    fs::remove(path_);
    fs::remove(target);
}

}  // namespace
