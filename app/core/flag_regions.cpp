// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/flag_regions.h"

#include <array>

#include "app/core/builtin_currencies.h"

namespace moneta {
namespace {

// The country of each built-in row, in flag-index order.
// clang-format off
constexpr std::array<const char*, kFlagCount> kCountries = {
    "User Defined", "Argentina", "Australia", "Belgium", "Brazil", "Austria", "Chile",
    "China", "Costa Rica", "Czech Republic", "Denmark", "European Union", "Egypt", "Fiji",
    "Finland", "Haiti", "Hong Kong", "Hungary", "Iceland", "India", "Indonesia", "Israel",
    "Kuwait", "Malaysia", "Netherlands", "New Zealand", "Norway", "Philippines", "Poland",
    "Portugal", "Russia", "Saudi Arabia", "Singapore", "South Korea", "Spain", "Sweden",
    "Taiwan", "Thailand", "United Arab Emirates", "Vietnam", "Oil", "Soybean", "Steel",
    "Sugar", "South Africa", "Sri Lanka", "Venezuela", "Colombia", "Ecuador", "Jordan",
    "Lebanon", "Pakistan", "Barbados", "Greece", "Oman", "Turkey", "Uruguay", "Algeria",
    "Bahamas", "Cuba", "Luxembourg", "Jamaica", "Paraguay", "Panama", "Nigeria", "Bolivia",
    "Guatemala", "Nepal", "Iran", "Tanzania", "Honduras", "Morocco", "Romania", "Sudan",
    "Syria", "Tunisia", "Japan", "United Kingdom", "Ireland", "Italy", "France", "Germany",
    "Switzerland", "Canada", "Mexico", "(Blank)",
};
// clang-format on

}  // namespace

// Each number is a flag index and also a position in kCountries: 77, the first flag of "&Western",
// has the caption "United Kingdom". The order inside a group is the order shown, not a numeric
// one, so sorting the lists would rearrange the buttons. A new flag needs its name at its own
// index in kCountries and a place in exactly one group; without the second it could not be reached
// from the tabs.
const std::vector<FlagRegion>& FlagRegions() {
    // The table is built on the first call and kept until the program ends, so callers may hold on
    // to the reference and to pointers into it.
    static const std::vector<FlagRegion> regions = {
        {"&Europe",
         {{"&Western", {77, 78, 80, 81, 79, 34, 29, 24, 3, 60, 82, 5, 53}},
          {"Ea&stern", {28, 9, 17, 72, 30}},
          {"&Northern", {10, 14, 18, 26, 35}}},
         false},
        {"&Americas",
         {{"&North and Middle America", {83, 84, 66, 70, 8, 63}},
          {"&South America", {1, 65, 4, 6, 47, 48, 62, 56, 46}},
          {"&Carribean", {58, 52, 59, 15, 61}}},
         false},
        {"&Pacific and Asia",
         {{"Pa&cific", {2, 13, 25}},
          {"A&sia", {76, 7, 16, 19, 20, 23, 67, 51, 27, 32, 33, 45, 36, 37, 39}}},
         false},
        {"Africa and &Middle East",
         {{"A&frica", {57, 12, 71, 64, 44, 73, 69, 75}},
          {"Mi&ddle East", {68, 21, 49, 22, 50, 54, 31, 74, 55, 38}}},
         false},
        {"&Other",
         {{"Composite Currencies", {11}},
          {"Commodities", {40, 41, 42, 43}},
          {"Misc. Currencies", {kBlankFlag, kUserDefinedFlag}}},
         true},
    };
    return regions;
}

std::string FlagButtonCaption(int flag) {
    // The check keeps the array access in range: 85 gives "(Blank)", while -1 and 86 give an empty
    // caption. Inside the range each entry needs a name, since a std::string cannot be made from a
    // null pointer.
    if (flag < 0 || flag >= kFlagCount) return {};
    return kCountries[flag];
}

}  // namespace moneta
