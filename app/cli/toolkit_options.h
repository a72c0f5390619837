// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop toolkit's own single-dash options (-style fusion, -platform
// offscreen, -reverse, ...), which go to the window: anything else with a
// single dash is no option of moneta's and is refused.
#pragma once

namespace moneta_cli {

/// How many arguments the toolkit option at argv[i] takes up (1 for itself,
/// 2 with the value that follows it), or 0 when argv[i] is none. A value
/// option without its value still counts as the option alone.
int ToolkitOptionLength(int argc, char** argv, int i);

}  // namespace moneta_cli
