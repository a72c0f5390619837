// SPDX-License-Identifier: GPL-3.0-or-later
// How the flag chooser groups the 86 built-in flags: region tabs, each with
// its own inner tabs (or frames, on the last tab), and a country caption for
// every flag button.
#pragma once

#include <string>
#include <vector>

namespace moneta {

/// One inner tab (or frame) and the flags it holds, in the order shown.
struct FlagGroup {
    const char* szCaption;
    std::vector<int> flags;
};

/// One region tab.
struct FlagRegion {
    const char* szCaption;
    std::vector<FlagGroup> groups;
    bool bFramed;  ///< the groups are frames on one page instead of inner tabs
};

/// The tabs of the flag chooser; together they hold every flag 0 to 85 exactly once.
const std::vector<FlagRegion>& FlagRegions();

/// The caption of flag's button: the country ("Japan"), or what the entry is
/// ("Oil", "(Blank)", "User Defined").
std::string FlagButtonCaption(int flag);

}  // namespace moneta
