// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh Windows directory for every test of the currency core, with fixed
// separators and a recorder in place of the message box.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/core/currency_book.h"

namespace moneta_test {

/// One message the core showed.
struct ShownMessage {
    std::string text;
    std::string title;
    unsigned flags = 0;
};

/// Gives each test its own TAZU_WINDIR (inside the program's), writes win.ini
/// with sDecimal "." and sThousand ",", empties the currency table and records
/// every message (answered with `answer`). Everything is put back afterwards.
class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// The Windows directory of this test.
    const std::string& winDir() const { return winDir_; }
    /// Path of moneta.ini in it.
    std::string iniPath() const { return winDir_ + "/moneta.ini"; }
    /// Sets [Intl] sDecimal and sThousand of this test's win.ini.
    void setSeparators(char decimal, char thousand);

    /// An empty book on this test's settings file, as a program holds before loading.
    moneta::CurrencyBook FreshBook() const {
        moneta::CurrencyBook fresh;
        fresh.file = iniPath();
        return fresh;
    }
    /// The book of this test (empty until StartUp or LoadCurrencies fills it).
    moneta::CurrencyBook book;
    std::vector<ShownMessage> messages;
    int answer = 6;  // IDYES
    std::vector<int> endedWith;

  private:
    std::string outerWinDir_;
    std::string winDir_;
};

/// The whole text of a file ("" when it cannot be read).
std::string ReadFileText(const std::string& path);
/// The value of key in section as written in the file's text, blanks kept;
/// "<absent>" when the file has no such line.
std::string RawValue(const std::string& path, const std::string& section, const std::string& key);
/// Writes text as the whole file.
void WriteFileText(const std::string& path, const std::string& text);

/// The value of a result that may be an error text instead; for an error, a
/// failure of the test (naming it) and an empty value.
template <typename Value>
Value ValueOrFailure(std::variant<Value, std::string> result) {
    if (auto* error = std::get_if<std::string>(&result)) {
        ADD_FAILURE() << *error;
        return Value{};
    }
    return std::get<Value>(std::move(result));
}

}  // namespace moneta_test
