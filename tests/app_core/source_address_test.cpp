/*
 * Checks how a typed rates source is sorted into a web address, a local file or a refusal with a
 * message, and how a local rates file is then read. The first part is table driven: each row goes
 * through ReadSourceAddress, whose result holds either a SourceAddress or an error text, and the
 * row says which to expect. The second part works on real files in a temporary folder and needs no
 * network.
 */
#include "app/core/source_address.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>

namespace {

using moneta::ReadSourceAddress;
using moneta::SourceAddress;

// What the user typed, and what it is taken for.
struct AddressRow {
    const char* name;
    std::string text;
    bool readable;
    SourceAddress::Kind kind;  ///< when readable
    // Compared whole for a readable row, but only searched for inside the message for a refused
    // one, so a refused row can give just the telling words.
    std::string location;      ///< when readable; a message part otherwise
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AddressRow; without it a failing row would be printed as raw bytes.
void PrintTo(const AddressRow& row, std::ostream* out) {
    *out << row.name;
}

// With /tmp/t as the working folder, "daily.xml" gives "/tmp/t/daily.xml".
std::string InWorkingFolder(const std::string& name) {
    return QDir::current().absoluteFilePath(QString::fromStdString(name)).toStdString();
}

// Built during static initialisation, so the relative rows hold the working folder of program
// start; a test that changed the folder before they run would make them fail. In refused rows the
// kind is never compared.
const AddressRow kAddressRows[] = {
    {"Https", "https://rates.example/daily.xml", true, SourceAddress::kWeb,
     "https://rates.example/daily.xml"},
    {"HttpWithPort", "http://127.0.0.1:8080/x", true, SourceAddress::kWeb,
     "http://127.0.0.1:8080/x"},
    {"SchemeInCapitals", "HTTP://127.0.0.1/x", true, SourceAddress::kWeb, "HTTP://127.0.0.1/x"},
    {"AbsoluteFile", "/srv/rates/daily.xml", true, SourceAddress::kFile, "/srv/rates/daily.xml"},
    {"RelativeFile", "daily.xml", true, SourceAddress::kFile, InWorkingFolder("daily.xml")},
    {"FileNameWithAColon", "rates:v2.xml", true, SourceAddress::kFile,
     InWorkingFolder("rates:v2.xml")},
    {"FileAddress", "file:///srv/rates/daily.xml", true, SourceAddress::kFile,
     "/srv/rates/daily.xml"},
    {"FileAddressOfLocalhost", "file://localhost/srv/daily.xml", true, SourceAddress::kFile,
     "/srv/daily.xml"},
    {"FileAddressWithAnEscape", "file:///srv/my%20rates.xml", true, SourceAddress::kFile,
     "/srv/my rates.xml"},
    {"PortOutOfRange", "http://127.0.0.1:99999/x", false, SourceAddress::kWeb,
     "\"http://127.0.0.1:99999/x\" is not usable: invalid port"},
    {"NoServer", "http:///daily.xml", false, SourceAddress::kWeb, "names no server"},
    {"HttpWithoutSlashes", "http:daily.xml", false, SourceAddress::kWeb, "names no server"},
    {"Ftp", "ftp://127.0.0.1/daily.xml", false, SourceAddress::kWeb,
     "is no http, https or file address; ftp addresses cannot be read"},
    {"Gopher", "gopher://rates.example/1", false, SourceAddress::kWeb, "gopher addresses"},
    {"FileOfAnotherComputer", "file://elsewhere/daily.xml", false, SourceAddress::kFile,
     "names another computer (elsewhere)"},
    {"FileAddressOfNoFile", "file://", false, SourceAddress::kFile, "names no file"},
    {"FileAddressWithoutItsPath", "file:daily.xml", false, SourceAddress::kFile,
     "names no file by its whole path"},
    {"Nothing", "", false, SourceAddress::kFile, "Name the address or the file"},
};

class SourceAddressRows : public ::testing::TestWithParam<AddressRow> {};

TEST_P(SourceAddressRows, IsTakenForWhatItNames) {
    const AddressRow& row = GetParam();
    const auto read = ReadSourceAddress(row.text);
    if (!row.readable) {
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        const std::string& message = std::get<std::string>(read);
        EXPECT_NE(message.find(row.location), std::string::npos) << message;
        return;
    }
    // The streamed text is evaluated only when the check fails; on a SourceAddress that std::get
    // would throw.
    ASSERT_TRUE(std::holds_alternative<SourceAddress>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<SourceAddress>(read).kind, row.kind);
    EXPECT_EQ(std::get<SourceAddress>(read).location, row.location);
}

// Row names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sources, SourceAddressRows, ::testing::ValuesIn(kAddressRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLocalRatesFile, ReadsAFileAndRefusesAFifoWithoutWaiting) {
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/daily.xml";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // read.
    std::ofstream(file) << "<Envelope/>";
    std::string error;
    EXPECT_EQ(moneta::ReadLocalRatesFile(file, error), "<Envelope/>");
    const std::string fifo = dir.path().toStdString() + "/pipe.xml";
    // Nobody opens the writing end, so an ordinary blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(moneta::ReadLocalRatesFile(fifo, error), std::nullopt);
    EXPECT_EQ(error,
              "The rates file " + fifo + " cannot be read: it is a FIFO (named pipe), not a file.");
    EXPECT_EQ(moneta::ReadLocalRatesFile(dir.path().toStdString() + "/none.xml", error),
              std::nullopt);
    // error still held the FIFO text before this call, so the match also shows that each failure
    // replaces the message.
    EXPECT_NE(error.find("cannot be read: No such file or directory."), std::string::npos) << error;
}

}  // namespace
