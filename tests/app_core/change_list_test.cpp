// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/change_list.h"

#include <gtest/gtest.h>

#include "app/core/currency_book.h"
#include "app/core/currency_settings.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

class ChangeList : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp(book));
    }
};

TEST_F(ChangeList, NothingChangedGivesAnEmptyList) {
    EXPECT_EQ(BuildChangeList(book), "");
}

TEST_F(ChangeList, ListsEachChangedSlotWithStoredAndNewRate) {
    book[1].Rate = 0.6452;
    book[7].Rate = 1600;
    EXPECT_EQ(BuildChangeList(book),
              "British Pounds - from 0.65 to 0.6452\n"
              "Italian Lire - from 1558.0 to 1600.0\n");
}

TEST_F(ChangeList, StoredRateIsComparedAtTheListedPlaces) {
    WriteSetting(CurrencySection(2), "Rate", "1.360004", book.file);
    book[2].Rate = 1.36;
    EXPECT_EQ(BuildChangeList(book), "");
    EXPECT_DOUBLE_EQ(StoredListedRate(book.file, 2), 1.36);
}

TEST_F(ChangeList, MissingStoredRateCountsAsZero) {
    WriteSetting(CurrencySection(3), "Rate", "", book.file);
    EXPECT_EQ(BuildChangeList(book), "French Francs - from 0.0 to 5.04\n");
}

}  // namespace
