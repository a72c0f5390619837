// SPDX-License-Identifier: GPL-3.0-or-later
// A private session directory and Windows directory for one test program.
#pragma once

#include <string>

/// Creates fresh temporary directories and points TAZU_SESSION_DIR, TAZU_WINDIR,
/// XDG_STATE_HOME and XDG_DATA_HOME at them (child processes inherit them); removes
/// them at the end.
class TempSession {
  public:
    TempSession();
    ~TempSession();
    TempSession(const TempSession&) = delete;
    TempSession& operator=(const TempSession&) = delete;

    const std::string& root() const { return root_; }
    std::string sessionDir() const { return root_ + "/session"; }
    std::string winDir() const { return root_ + "/windows"; }

  private:
    std::string root_;
};

/// Path of a program or library built into the build's bin directory.
std::string BuiltBinary(const std::string& name);
