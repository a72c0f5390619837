// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/providers.h"

#include "control/login_dialog.h"

namespace tazuv {
namespace {

constexpr Provider kProviders[] = {
    {"CompuServe",
     "CIS.DLL",
     "CIS",
     {IDC_COMPUSERVE, ItemKind::AutoRadio, "&CompuServe", 30, 76, 51, 10, false},
     {-1, ItemKind::CentredText, "TM", 81, 74, 11, 8, false},
     false},
    {"Delphi Internet",
     "DELPHI.DLL",
     "DELPHI",
     {IDC_DELPHI, ItemKind::AutoRadio, "&Delphi Internet", 97, 76, 60, 10, false},
     {-1, ItemKind::Text, "TM", 156, 74, 11, 8, false},
     true},
};

// The count follows the array, so an added row needs no second edit.
constexpr Providers kBuiltIn = {kProviders, sizeof kProviders / sizeof kProviders[0]};

}  // namespace

const Provider& Providers::ForProfileWord(const std::string& word) const {
    // Without this test an empty word would match no row and give Delphi Internet instead of
    // CompuServe.
    if (word.empty()) return rows[0];
    for (const Provider& row : *this)
        if (word == row.profileWord) return row;
    // For example, "cis" differs in case from "CIS", so it ends here and gives Delphi Internet.
    return Fallback();
}

const Provider& Providers::Fallback() const {
    for (const Provider& row : *this)
        if (row.fallback) return row;
    // The table must hold at least one row: with count 0 this index would wrap around.
    return rows[count - 1];
}

const Providers& BuiltInProviders() {
    return kBuiltIn;
}

}  // namespace tazuv
