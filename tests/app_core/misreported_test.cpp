// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/misreported.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/settings_file.h"
#include "app/core/update_save.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

// Compares newly set rates with the stored ones, then checks how rates and the update's date are
// written to the settings file. The tests of the check put stored values into the file, load the
// book and only then change rates in memory. That order matters, since loading replaces the rates
// in memory with those of the file.
class Misreported : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
    }
};

TEST_F(Misreported, SuspectRates) {
    struct Case {
        const char* what;
        double newRate, stored;
        bool suspect;
    };
    // The limit is more than 90 times the stored rate: 118 / 1.3 is about 90.8 and suspect, 117 /
    // 1.3 is 90 and passes. Only rises are measured this way, as 0.01 against 1.3 passes although
    // it is a 130-fold fall.
    const Case cases[] = {
        {"118 against 1.3", 118, 1.3, true}, {"117 against 1.3", 117, 1.3, false},
        {"exactly 90 times", 90, 1, false},  {"a positive rate against a stored 0", 0.5, 0, true},
        {"0 stays 0", 0, 0, false},          {"a rate that fell to 0", 0, 1.3, true},
        {"a negative rate", -1, 1.3, true},  {"not a number", std::nan(""), 1.3, true},
        {"a small fall", 0.01, 1.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SuspectRate(c.newRate, c.stored), c.suspect);
    }
}

TEST_F(Misreported, SuspectSlotsAreRestoredAndListed) {
    WriteSetting(CurrencySection(2), "Rate", "1.3", book.file);
    WriteSetting(CurrencySection(12), "Rate", "0", book.file);
    LoadCurrencies(book);
    book[2].Rate = 118;
    book[8].Rate = 117;  // stored 107.01: plausible
    book[12].Rate = 0;   // a commodity kept at 0 is no warning
    const std::string list = CheckMisreported(book);
    // The list holds one line for each slot put back, and the rate in the book is the stored one
    // again afterwards.
    EXPECT_EQ(list, "Canadian Dollar - from 1.3 to 118.0\n");
    EXPECT_DOUBLE_EQ(book[2].Rate, 1.3);
    EXPECT_DOUBLE_EQ(book[8].Rate, 117);
    EXPECT_EQ(MisreportedMessage(list).rfind(
                  "WARNING: CompuServe may have mis-reported the following rates:\r\r"
                  "Canadian Dollar - from 1.3 to 118.0\n\r\rCompuServe is aware",
                  0),
              0u);
}

TEST_F(Misreported, StoredZeroRateIsKeptAgainstAnyNewRate) {
    WriteSetting(CurrencySection(12), "Rate", "0", book.file);
    LoadCurrencies(book);
    // No multiple of 0 can serve as a limit, so a positive rate against a stored 0 is suspect
    // however small it is.
    book[12].Rate = 2.5;
    EXPECT_EQ(CheckMisreported(book), "Custom Currency - from 0.0 to 2.5\n");
    EXPECT_EQ(book[12].Rate, 0);
}

TEST_F(Misreported, NothingSuspectGivesAnEmptyList) {
    EXPECT_EQ(CheckMisreported(book), "");
}

TEST_F(Misreported, SavedRatesAreRoundedToFourPlaces) {
    struct Case {
        double rate;
        const char* text;
    };
    // At most four places are kept and no zero is put before the point: 100 / 155 = 0.64516
    // becomes .6452, and 0.00004 loses all its digits, leaving the point alone.
    const Case cases[] = {{100.0 / 155.0, ".6452"},
                          {1558, "1558."},
                          {107.01, "107.01"},
                          {0.00004, "."},
                          {1.23455, "1.2346"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UpdatedRateText(c.rate), c.text);
    }
    book[1].Rate = 100.0 / 155.0;
    SaveUpdatedRates(book);
    EXPECT_EQ(GetSetting(book.file, CurrencySection(1), "Rate"), ".6452");
    EXPECT_EQ(GetSetting(book.file, CurrencySection(13), "Rate"), "1.");
    // Saving rounds only the text in the file; reading it back is what brings 0.6452 into the
    // book.
    LoadCurrencies(book);
    EXPECT_DOUBLE_EQ(book[1].Rate, 0.6452);
}

TEST_F(Misreported, DateOfTheUpdate) {
    const Date day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 22};
    EXPECT_EQ(DateQuestion(day),
              "Your computer says today's date is 22 December 2026.\n\nSave this date as the "
              "last time the\nrates were updated?");
    SaveUpdateDate(book.file, day);
    EXPECT_EQ(GetSetting(book.file, "Moneta", "Last Rate Change"), "22 December 2026");
}

}  // namespace
