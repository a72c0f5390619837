// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// Makes a uniquely named root directory, builds the session, Windows and state directories in it
// and puts their paths into the environment, replacing earlier values. The destructor removes the
// whole tree and drops the error if that fails.
TempSession::TempSession() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/moneta-test-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs the string's own writable
    // buffer.
    char* made = mkdtemp(pattern.data());
    root_ = made ? made : pattern;
    std::filesystem::create_directories(sessionDir());
    std::filesystem::create_directories(winDir());
    std::filesystem::create_directories(root_ + "/state");
    std::filesystem::permissions(sessionDir(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("TAZU_SESSION_DIR", sessionDir().c_str(), 1);
    setenv("TAZU_WINDIR", winDir().c_str(), 1);
    setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);  // the rate history
}

TempSession::~TempSession() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string BuiltBinary(const std::string& name) {
    return std::string(MONETA_BIN_DIR) + "/" + name;
}
