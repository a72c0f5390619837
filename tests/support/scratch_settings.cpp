// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scratch_settings.h"

#include <unistd.h>

#include <filesystem>

// Makes a uniquely named directory under the system's temporary one and points environment
// variables into it. When mkdtemp fails, root_ stays empty, no variable is changed and the
// destructor removes nothing.
ScratchSettingsDirs::ScratchSettingsDirs(const std::string& prefix) {
    std::string pattern =
        std::filesystem::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) return;
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/windows");
    std::filesystem::create_directories(root_ + "/state");
    env_.Set("TAZU_WINDIR", winDir().c_str());
    env_.Set("XDG_STATE_HOME", (root_ + "/state").c_str());
    env_.Set("XDG_DATA_HOME", (root_ + "/data").c_str());
}

ScratchSettingsDirs::~ScratchSettingsDirs() {
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}
