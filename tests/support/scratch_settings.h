// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh Windows directory (TAZU_WINDIR), state directory (XDG_STATE_HOME) and
// data directory (XDG_DATA_HOME) for one test: the settings files, connect.log,
// the password key and the rate history land there, and child processes the
// test starts inherit them.
#pragma once

#include <string>

#include "tests/support/environment_guard.h"

class ScratchSettingsDirs {
  public:
    /// Makes `<temp>/<prefix>-XXXXXX` with windows/ and state/ in it and points
    /// the two variables at them; ok() is false when it could not.
    explicit ScratchSettingsDirs(const std::string& prefix);
    /// Removes the directories with everything in them; the variables are put back.
    ~ScratchSettingsDirs();
    ScratchSettingsDirs(const ScratchSettingsDirs&) = delete;
    ScratchSettingsDirs& operator=(const ScratchSettingsDirs&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string winDir() const { return root_ + "/windows"; }
    /// Where the program keeps its state (XDG_STATE_HOME/moneta).
    std::string stateDir() const { return root_ + "/state/moneta"; }
    /// Where the program keeps its rate history (XDG_DATA_HOME/moneta).
    std::string dataDir() const { return root_ + "/data/moneta"; }

  private:
    EnvironmentGuard env_;
    std::string root_;
};
