// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that it is either complete or not there at all.
#pragma once

#include <string>

namespace moneta {

/// Writes bytes as the whole file at path: into a new file beside it, flushed
/// to the disk, then renamed over path. Only a regular file or a new name is
/// written: a device, FIFO, socket or folder at path is refused. Returns ""
/// when done, else the reason (the old file, if any, is left as it was and no
/// partial file remains). Throws nothing, whatever the path.
std::string WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace moneta
