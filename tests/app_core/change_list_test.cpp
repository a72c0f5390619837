/*
 * Checks the text that lists rates changed in memory but not yet in the settings file, by altering
 * one side and building the list again.
 */
#include "app/core/change_list.h"

#include <gtest/gtest.h>

#include "app/core/currency_settings.h"
#include "app/core/currency_table.h"
#include "app/core/settings_file.h"
#include "tests/app_core/core_test_support.h"

namespace {

using namespace moneta;

class ChangeList : public moneta_test::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(StartUp());
    }
};

TEST_F(ChangeList, NothingChangedGivesAnEmptyList) {
    EXPECT_EQ(BuildChangeList(), "");
}

TEST_F(ChangeList, ListsEachChangedSlotWithStoredAndNewRate) {
    Currencies[1].Rate = 0.6452;
    Currencies[7].Rate = 1600;
    // Slot 1 comes before slot 7, unchanged slots are left out, and whole rates keep one decimal.
    EXPECT_EQ(BuildChangeList(),
              "British Pounds - from 0.65 to 0.6452\n"
              "Italian Lire - from 1558.0 to 1600.0\n");
}

TEST_F(ChangeList, StoredRateIsComparedAtTheListedPlaces) {
    // Rounded to the listed places, 1.360004 becomes 1.36, so no change is reported.
    WriteSetting(CurrencySection(2), "Rate", "1.360004", IniFile);
    Currencies[2].Rate = 1.36;
    EXPECT_EQ(BuildChangeList(), "");
    EXPECT_DOUBLE_EQ(StoredListedRate(2), 1.36);
}

TEST_F(ChangeList, MissingStoredRateCountsAsZero) {
    WriteSetting(CurrencySection(3), "Rate", "", IniFile);
    EXPECT_EQ(BuildChangeList(), "French Francs - from 0.0 to 5.04\n");
}

}  // namespace
