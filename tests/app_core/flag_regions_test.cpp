// SPDX-License-Identifier: GPL-3.0-or-later
// The grouping of the flag chooser holds every flag exactly once.
#include "app/core/flag_regions.h"

#include <gtest/gtest.h>

#include <map>

#include "app/core/builtin_currencies.h"

namespace {

using namespace moneta;

// These tests check how the flag chooser arranges its flags. FlagRegions returns the tabs, each
// with groups, and each group lists flag numbers. Together the groups must hold each number from 0
// up to kFlagCount once, because a missing flag could not be chosen and a double one would show
// twice. The captions of tabs, groups and buttons are checked as well.
TEST(FlagRegions, HoldEveryFlagExactlyOnce) {
    std::map<int, int> seen;
    for (const FlagRegion& region : FlagRegions())
        for (const FlagGroup& group : region.groups)
            for (int flag : group.flags) ++seen[flag];
    // The three checks work together: as many different numbers as there are flags, each within
    // range and each seen once, leave no room for a gap.
    ASSERT_EQ(seen.size(), size_t(kFlagCount));
    for (const auto& [flag, count] : seen) {
        EXPECT_GE(flag, 0);
        EXPECT_LT(flag, kFlagCount);
        EXPECT_EQ(count, 1) << "flag " << flag;
    }
}

TEST(FlagRegions, CarryTheTabCaptions) {
    std::vector<std::string> tabs, groups;
    for (const FlagRegion& region : FlagRegions()) {
        tabs.push_back(region.szCaption);
        for (const FlagGroup& group : region.groups) groups.push_back(group.szCaption);
    }
    // The comparison includes the order, which is the order of the tabs. The ampersand marks the
    // letter that serves as the keyboard shortcut, so moving it changes the key.
    EXPECT_EQ(tabs, (std::vector<std::string>{"&Europe", "&Americas", "&Pacific and Asia",
                                              "Africa and &Middle East", "&Other"}));
    // The groups of all regions are joined into one list, so this also fixes which group follows
    // which across the tabs.
    EXPECT_EQ(groups,
              (std::vector<std::string>{
                  "&Western", "Ea&stern", "&Northern", "&North and Middle America",
                  "&South America", "&Carribean", "Pa&cific", "A&sia", "A&frica", "Mi&ddle East",
                  "Composite Currencies", "Commodities", "Misc. Currencies"}));
    // Only the last region, Other, is checked for its frame here.
    EXPECT_TRUE(FlagRegions().back().bFramed);
}

TEST(FlagRegions, PlaceCurrenciesWhereUsersLookForThem) {
    // The lambda returns the caption of the first group holding the flag, or an empty string if
    // none does, so a missing flag shows up as a failed comparison.
    auto groupOf = [](int flag) -> std::string {
        for (const FlagRegion& region : FlagRegions())
            for (const FlagGroup& group : region.groups)
                for (int f : group.flags)
                    if (f == flag) return group.szCaption;
        return {};
    };
    EXPECT_EQ(groupOf(76), "A&sia");                      // Japanese Yen
    EXPECT_EQ(groupOf(77), "&Western");                   // British Pounds
    EXPECT_EQ(groupOf(83), "&North and Middle America");  // Canadian Dollars
    EXPECT_EQ(groupOf(11), "Composite Currencies");       // E.C.U.
    EXPECT_EQ(groupOf(40), "Commodities");                // Oil
    EXPECT_EQ(groupOf(0), "Misc. Currencies");            // User Defined
    EXPECT_EQ(groupOf(85), "Misc. Currencies");           // (Blank)
}

TEST(FlagButtonCaption, NamesTheCountryOrTheEntry) {
    // The button names the country, not the currency, where there is one. Entries without a
    // country use their own name.
    EXPECT_EQ(FlagButtonCaption(76), "Japan");
    EXPECT_EQ(FlagButtonCaption(0), "User Defined");
    EXPECT_EQ(FlagButtonCaption(85), "(Blank)");
    EXPECT_EQ(FlagButtonCaption(40), "Oil");
    // 86 lies past the last flag and gives an empty caption instead of reading beyond the table.
    // The loop below makes sure no flag within range is left without one.
    EXPECT_EQ(FlagButtonCaption(86), "");
    for (int flag = 0; flag < kFlagCount; ++flag) EXPECT_FALSE(FlagButtonCaption(flag).empty());
}

}  // namespace
