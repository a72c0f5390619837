// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/source_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

namespace {

using moneta::ReadSourceLocation;
using moneta::SourceLocation;

// What the user typed, and what it is taken for.
struct LocationRow {
    const char* name;
    std::string text;
    // Chooses which alternative of the result is expected: a SourceLocation when true, the message
    // string when false. Kind is not compared for an unreadable row.
    bool readable;
    SourceLocation::Kind kind;  ///< when readable
    std::string location;       ///< when readable; a message part otherwise
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// bytes of the struct.
void PrintTo(const LocationRow& row, std::ostream* out) {
    *out << row.name;
}

// The path is normalized as text alone, so the file need not exist: "daily.xml" becomes the
// current directory, a slash and "daily.xml".
std::string InWorkingFolder(const std::string& name) {
    return (std::filesystem::current_path() / name).lexically_normal().string();
}

// The rows are built before main runs, so InWorkingFolder uses the directory the program was
// started in; changing the directory before the tests run would break the relative rows. The NUL
// row passes its length, 7 characters, the NUL and 9 more, because a string built from the bare
// literal would end at the NUL.
const LocationRow kLocationRows[] = {
    {"Https", "https://rates.example/daily.xml", true, SourceLocation::kWeb,
     "https://rates.example/daily.xml"},
    {"HttpWithPort", "http://127.0.0.1:8080/x", true, SourceLocation::kWeb,
     "http://127.0.0.1:8080/x"},
    {"SchemeInCapitals", "HTTP://127.0.0.1/x", true, SourceLocation::kWeb, "HTTP://127.0.0.1/x"},
    {"AbsoluteFile", "/srv/rates/daily.xml", true, SourceLocation::kFile, "/srv/rates/daily.xml"},
    {"RelativeFile", "daily.xml", true, SourceLocation::kFile, InWorkingFolder("daily.xml")},
    {"LeadingColonIsAFileNotAResource", ":/rates.xml", true, SourceLocation::kFile,
     InWorkingFolder(":/rates.xml")},
    {"DotsAreResolved", "./in/../daily.xml", true, SourceLocation::kFile,
     InWorkingFolder("daily.xml")},
    {"FileNameWithAColon", "rates:v2.xml", true, SourceLocation::kFile,
     InWorkingFolder("rates:v2.xml")},
    {"FileAddress", "file:///srv/rates/daily.xml", true, SourceLocation::kFile,
     "/srv/rates/daily.xml"},
    {"FileAddressOfLocalhost", "file://localhost/srv/daily.xml", true, SourceLocation::kFile,
     "/srv/daily.xml"},
    {"FileAddressWithAnEscape", "file:///srv/my%20rates.xml", true, SourceLocation::kFile,
     "/srv/my rates.xml"},
    {"PortOutOfRange", "http://127.0.0.1:99999/x", false, SourceLocation::kWeb,
     "\"http://127.0.0.1:99999/x\" is not usable: invalid port"},
    {"NoServer", "http:///daily.xml", false, SourceLocation::kWeb, "names no server"},
    {"HttpWithoutSlashes", "http:daily.xml", false, SourceLocation::kWeb, "names no server"},
    {"Ftp", "ftp://127.0.0.1/daily.xml", false, SourceLocation::kWeb,
     "is no http, https or file address; ftp addresses cannot be read"},
    {"Gopher", "gopher://rates.example/1", false, SourceLocation::kWeb, "gopher addresses"},
    {"FileOfAnotherComputer", "file://elsewhere/daily.xml", false, SourceLocation::kFile,
     "names another computer (elsewhere)"},
    {"FileAddressOfNoFile", "file://", false, SourceLocation::kFile, "names no file"},
    {"FileAddressWithoutItsPath", "file:daily.xml", false, SourceLocation::kFile,
     "names no file by its whole path"},
    {"Nothing", "", false, SourceLocation::kFile, "Name the address or the file"},
    {"NulCharacter", std::string("pt:ht//\0rates.xml", 17), false, SourceLocation::kFile,
     "holds a NUL character"},
};

class SourceLocationRows : public ::testing::TestWithParam<LocationRow> {};

TEST_P(SourceLocationRows, IsTakenForWhatItNames) {
    const LocationRow& row = GetParam();
    const auto read = ReadSourceLocation(row.text);
    if (!row.readable) {
        // The assertion has to stop the test here, since std::get on the wrong alternative throws.
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        const std::string& message = std::get<std::string>(read);
        // Only a part of the message is looked for, so a row can give just the words that tell its
        // reason from the others.
        EXPECT_NE(message.find(row.location), std::string::npos) << message;
        return;
    }
    // The streamed message is evaluated only if the assertion fails, so std::get<std::string> does
    // not throw on a readable row.
    ASSERT_TRUE(std::holds_alternative<SourceLocation>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<SourceLocation>(read).kind, row.kind);
    EXPECT_EQ(std::get<SourceLocation>(read).location, row.location);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits, without blanks.
INSTANTIATE_TEST_SUITE_P(Sources, SourceLocationRows, ::testing::ValuesIn(kLocationRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLocalRatesFile, ReadsAFileAndRefusesAFifoWithoutWaiting) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/daily.xml";
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is read back.
    std::ofstream(file) << "<Envelope/>";
    std::string error;
    EXPECT_EQ(moneta::ReadLocalRatesFile(file, error), "<Envelope/>");
    const std::string fifo = dir.path().toStdString() + "/pipe.xml";
    // Nobody opens the pipe for writing. A plain blocking open for reading would wait for a writer
    // and hang the test, so the kind of file has to be found out without such an open.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(moneta::ReadLocalRatesFile(fifo, error), std::nullopt);
    EXPECT_EQ(error,
              "The rates file " + fifo + " cannot be read: it is a FIFO (named pipe), not a file.");
    // The same error string is passed again, so the check below also shows that the FIFO's message
    // was replaced.
    EXPECT_EQ(moneta::ReadLocalRatesFile(dir.path().toStdString() + "/none.xml", error),
              std::nullopt);
    EXPECT_NE(error.find("cannot be read: No such file or directory."), std::string::npos) << error;
}

}  // namespace
