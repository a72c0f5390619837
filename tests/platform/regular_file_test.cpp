// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/unix_socket.h"

namespace {

using plat::FileRead;

// One kind of name, made in a scratch folder.
struct NameKind {
    const char* name;
    std::function<bool(const std::string& path)> make;  ///< false: cannot be made here
    FileRead::Status status;
    const char* reason;  ///< part of FileRead::reason, "" for a read
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name instead
// of dumping the struct's raw bytes.
void PrintTo(const NameKind& row, std::ostream* out) {
    *out << row.name;
}

// Returns a bool so that a row's maker can return it directly or chain it with a further step.
// Binary mode keeps the byte count equal to the text's length, which the size limit tests rely on.
bool MakeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return true;
}

// The FIFO has no writer, so an ordinary blocking open for reading would hang on it, and /dev/zero
// supplies bytes without end. A name that was never made is also a row: its maker does nothing and
// reports success.
const NameKind kKinds[] = {
    {"RegularFile", [](const std::string& p) { return MakeFile(p, "EUR 1\n"); }, FileRead::kRead,
     ""},
    {"EmptyFile", [](const std::string& p) { return MakeFile(p, ""); }, FileRead::kRead, ""},
    {"LinkToAFile",
     [](const std::string& p) {
         // The target lies beside the link in the same scratch folder, and the link is made only
         // once the target's maker has returned true.
         return MakeFile(p + ".target", "EUR 1\n") &&
                ::symlink((p + ".target").c_str(), p.c_str()) == 0;
     },
     FileRead::kRead, ""},
    {"Folder", [](const std::string& p) { return std::filesystem::create_directory(p); },
     FileRead::kNotAFile, "a folder"},
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
     FileRead::kNotAFile, "a FIFO (named pipe)"},
    {"Socket", moneta_test::BindUnixSocket, FileRead::kNotAFile, "a socket"},
    {"LinkToADevice", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
     FileRead::kNotAFile, "a device"},
    {"Missing", [](const std::string&) { return true; }, FileRead::kFailed,
     "No such file or directory"},
    {"TooLarge", [](const std::string& p) { return MakeFile(p, std::string(2000, 'x')); },
     FileRead::kTooLarge, "larger than 1000 bytes"},
};

class ReadRegularFileKinds : public ::testing::TestWithParam<NameKind> {};

TEST_P(ReadRegularFileKinds, ReadsOnlyARegularFileAndNeverWaits) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/rates";
    // Stops the row here if the name could not be made, so that a missing socket or link is not
    // mistaken for a wrong answer of the reader.
    ASSERT_TRUE(GetParam().make(path)) << "cannot make the name here";
    const FileRead read = plat::ReadRegularFile(path, 1000);
    EXPECT_EQ(read.status, GetParam().status) << read.reason;
    // Searching for "" finds it at position 0, so rows that expect a read accept whatever reason
    // is given, while the others need their wording somewhere in it.
    EXPECT_NE(read.reason.find(GetParam().reason), std::string::npos) << read.reason;
    if (read.status == FileRead::kRead) {
        // Opens the same path again, so for a link both sides follow it to the target's bytes.
        std::ifstream in(path, std::ios::binary);
        const std::string expected((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(read.text, expected);
    } else {
        // A refused file hands over no partial text: the 2000 byte row must not leave its first
        // 1000 bytes here.
        EXPECT_TRUE(read.text.empty());
    }
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ReadRegularFileKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NonRegularKind, NamesWhatIsNoFileAndNothingElse) {
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    ASSERT_TRUE(MakeFile(base + "/file", "x"));
    ASSERT_EQ(::mkfifo((base + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(plat::NonRegularKind(base + "/file"), "");
    // A name that does not exist yet is no odd kind, and neither is the empty path below.
    EXPECT_EQ(plat::NonRegularKind(base + "/new"), "");
    EXPECT_EQ(plat::NonRegularKind(""), "");
    EXPECT_EQ(plat::NonRegularKind(base), "a folder");
    EXPECT_EQ(plat::NonRegularKind(base + "/fifo"), "a FIFO (named pipe)");
    EXPECT_EQ(plat::NonRegularKind("/dev/null"), "a device");
    // 5000 characters exceed what Linux allows for one path component, so the lookup itself fails;
    // that too must give the empty answer.
    EXPECT_EQ(plat::NonRegularKind(base + "/" + std::string(5000, 'n')), "");
}

TEST(ReadRegularFile, AFileOfExactlyTheLimitIsRead) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/rates";
    // The limit is inclusive: 1000 bytes pass with a limit of 1000.
    ASSERT_TRUE(MakeFile(path, std::string(1000, 'x')));
    const FileRead read = plat::ReadRegularFile(path, 1000);
    EXPECT_EQ(read.status, FileRead::kRead);
    EXPECT_EQ(read.text.size(), 1000u);
}

}  // namespace
