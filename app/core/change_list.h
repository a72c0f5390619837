// The list of rates that differ from the stored ones: shown before the rate
// editor saves, and after an online update asks to save.
#pragma once

#include <string>

namespace moneta {

/// The format in which rates are compared and listed ("####0.0###").
inline constexpr const char* kChangeListRateFormat = "####0.0###";

/// The rate stored for slot i in the settings file, read back as it is listed:
/// formatted with kChangeListRateFormat and read as a number (0 when missing
/// or unreadable).
double StoredListedRate(int i);

/// One line per slot whose rate in memory differs from the stored one:
/// name + " - from " + stored + " to " + rate + LF, both in kChangeListRateFormat;
/// empty when nothing changed.
std::string BuildChangeList();

}  // namespace moneta
