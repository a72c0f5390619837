// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/tty_strings.h"

namespace {

struct StringEntry {
    int id;
    const char* text;
};

// The table is searched by number, so the order of its entries is free and gaps are allowed: 813
// to 815 yield the empty text.
constexpr StringEntry kStrings[] = {
    {IDS_VERSION, "Version 1.0"},
    {IDS_MODE_STANDARD, "Standard mode"},
    {IDS_MODE_ENHANCED, "386 Enhanced mode"},
    {IDS_MODE_WLO, "WLO Compatibilty mode"},
    {IDS_MODE_UNDEF, "Undefined mode"},
    {IDS_COMPREFIX, "COM"},
    {800, "110"},
    {801, "300"},
    {802, "600"},
    {803, "1200"},
    {804, "2400"},
    {805, "4800"},
    {806, "9600"},
    {807, "14.4k"},
    {808, "19.2k"},
    {809, "38.4k"},
    {810, "56k"},
    {811, "128k"},
    {812, "256k"},
    {816, "None"},
    {817, "Even"},
    {818, "Odd"},
    {819, "Mark"},
    {820, "Space"},
    {832, "1"},
    {833, "1.5"},
    {834, "2"},
};

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* LoadTTYString(int id) {
    for (const StringEntry& entry : kStrings)
        if (entry.id == id) return entry.text;
    return "";
}

// The number is not checked; 0 would give COM0.
std::string TTYPortName(int port) {
    return LoadTTYString(IDS_COMPREFIX) + std::to_string(port);
}
