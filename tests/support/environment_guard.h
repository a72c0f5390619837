// SPDX-License-Identifier: GPL-3.0-or-later
// Environment variables changed for one test and put back afterwards.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvironmentGuard {
  public:
    EnvironmentGuard() = default;
    /// Puts back every variable Set changed, as it was before the first change.
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    /// Sets name to value; a null value unsets it.
    void Set(const std::string& name, const char* value);

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
