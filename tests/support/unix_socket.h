// SPDX-License-Identifier: GPL-3.0-or-later
// A Unix socket bound at a path: the kind of file a test shows is refused
// where a regular file is wanted.
#pragma once

#include <string>

namespace moneta_test {

/// Binds a stream socket at path; false when the path is too long for a
/// socket or the bind fails. The descriptor stays open for the test's life.
bool BindUnixSocket(const std::string& path);

}  // namespace moneta_test
