// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/strings.h"

namespace tazuv {
namespace {

struct Entry {
    int id;
    const char* text;
};

// Text 843 is a printf-style format: its arguments must be a long for the speed, then an int for
// the port.
constexpr Entry kStrings[] = {
    {803, "1200"},  {804, "2400"},
    {806, "9600"},  {807, "14400"},
    {810, "56000"}, {835, "COM1"},
    {836, "COM2"},  {837, "COM3"},
    {838, "COM4"},  {843, "A %ld baud modem was found on port COM%d."},
};

}  // namespace

const char* LoadControlString(int id) {
    // The ids have gaps, so they are compared one by one, not used as indexes.
    for (const Entry& entry : kStrings)
        if (entry.id == id) return entry.text;
    return "";
}

}  // namespace tazuv
