// Saving the rates an online update brought, and the date of the update.
#pragma once

#include <string>

#include "app/core/dates.h"

namespace moneta {

/// Format of every rate the update writes.
inline constexpr const char* kUpdateRateFormat = "#####.####";

/// The text written for a rate: rounded to four decimals (half up, so 100/155
/// is stored as 0.6452, what the status line showed), formatted "#####.####"
/// with the user's separators (stored rates read back with either).
std::string UpdatedRateText(double rate);
/// Writes "Rate" of every slot 0 to 13 of Currencies into file, each as UpdatedRateText.
void SaveUpdatedRates(const std::string& file);
/// The question after saving: "Your computer says today's date is " + date + "." ...
std::string DateQuestion(Date today);
/// Writes "Moneta" / "Last Rate Change" = DateText(date), and "Moneta" /
/// "Rate Source" = source, the address or file the rates came from (a stored
/// source is removed when source is empty: typed or fetched by modem).
void SaveUpdateDate(const std::string& file, Date date, const std::string& source = {});
/// The source the stored rates came from, "" when none is remembered.
std::string StoredRateSource(const std::string& file);

}  // namespace moneta
