// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app_core/core_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/core/currency_book.h"
#include "app/core/dates.h"
#include "app/core/message_service.h"
#include "platform/ascii.h"
#include "platform/profile.h"

namespace moneta_test {

namespace {

// Gives each core test a private Windows directory by pointing TAZU_WINDIR at a new temporary
// folder, and puts recorders in place of the message box and program end. SetUp remembers the
// outer value so that TearDown can restore it and delete the folder. The file helpers work on raw
// text, so tests can check exact spelling and blanks.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

void CoreTest::SetUp() {
    const char* outer = std::getenv("TAZU_WINDIR");
    outerWinDir_ = outer ? outer : "";
    std::string pattern =
        (outerWinDir_.empty() ? std::filesystem::temp_directory_path().string() : outerWinDir_) +
        "/case-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    winDir_ = pattern;
    // This must precede setSeparators, whose profile writes go to the directory named here.
    setenv("TAZU_WINDIR", winDir_.c_str(), 1);
    setSeparators('.', ',');
    book = FreshBook();
    moneta::SetMessageService(
        [this](const std::string& text, const std::string& title, unsigned flags) {
            messages.push_back({text, title, flags});
            return answer;
        });
    moneta::SetProgramEnder([this](int code) { endedWith.push_back(code); });
}

void CoreTest::TearDown() {
    // The installed lambdas hold this, so they are removed before the fixture is destroyed.
    moneta::SetMessageService({});
    moneta::SetProgramEnder({});
    moneta::SetTodaySource({});
    book = {};
    if (outerWinDir_.empty()) {
        unsetenv("TAZU_WINDIR");
    } else {
        setenv("TAZU_WINDIR", outerWinDir_.c_str(), 1);
    }
    // Passing an error code keeps a failed removal from throwing during teardown.
    std::error_code ignored;
    std::filesystem::remove_all(winDir_, ignored);
}

void CoreTest::setSeparators(char decimal, char thousand) {
    WriteProfileString("Intl", "sDecimal", std::string(1, decimal).c_str());
    WriteProfileString("Intl", "sThousand", std::string(1, thousand).c_str());
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string RawValue(const std::string& path, const std::string& section, const std::string& key) {
    std::istringstream in(ReadFileText(path));
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            // Any other section header switches matching off again; names are compared without
            // regard to case.
            inSection = AsciiLowered(trimmed) == "[" + AsciiLowered(section) + "]";
            continue;
        }
        size_t eq = line.find('=');
        if (inSection && eq != std::string::npos &&
            AsciiLowered(Trim(line.substr(0, eq))) == AsciiLowered(key)) {
            // The text is returned untrimmed, so "Flag= 2" gives " 2". The first matching key
            // wins.
            return line.substr(eq + 1);
        }
    }
    return "<absent>";
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace moneta_test
