// SPDX-License-Identifier: GPL-3.0-or-later
// The library's string table.
#pragma once

namespace tazuv {

/// The text of string id, empty for an id the table does not hold.
const char* LoadControlString(int id);

}  // namespace tazuv
