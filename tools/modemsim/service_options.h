// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line options of the online services (account, quotes, faults).
#pragma once

#include <string>
#include <vector>

#include "tools/modemsim/option_table.h"
#include "tools/modemsim/service_settings.h"

namespace modemsim {

/// Takes args[i] (and its value, advancing i) when it is a service option.
OptionResult TakeServiceOption(const std::vector<std::string>& args, size_t& i,
                               ServiceSettings& settings, std::string& error);

/// Reads the quotes file named by --quotes, if any; false with `error` set.
bool LoadServiceQuotes(ServiceSettings& settings, std::string& error);

/// The part of --help about the online services.
std::string ServiceUsageText();

}  // namespace modemsim
