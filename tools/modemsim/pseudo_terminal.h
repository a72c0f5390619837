// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-terminal the modem sits on, and the optional symlink naming it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace modemsim {

/// The master side of a pseudo-terminal in raw mode; the other side opens device().
class PseudoTerminal {
  public:
    /// Opens a new pseudo-terminal, non-blocking; null with `error` set on failure.
    static std::unique_ptr<PseudoTerminal> Open(std::string& error);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int fd() const { return fd_; }
    /// The device path the other side opens, e.g. /dev/pts/7.
    const std::string& device() const { return device_; }
    /// Puts the line back into raw mode (no echo, no line editing, 8 bits); false on failure.
    bool MakeRaw();
    /// The line speed the other side set (bits per second), 0 when it cannot be read.
    uint32_t LineSpeed() const;

  private:
    PseudoTerminal(int fd, std::string device) : fd_(fd), device_(std::move(device)) {}
    int fd_;
    std::string device_;
};

/// A symlink to the device, removed again when this goes away, unless by then it
/// no longer points at the device.
class DeviceLink {
  public:
    /// Makes `path` a symlink to `target`. An existing symlink at `path` is
    /// replaced; anything else there is left alone and the link is refused.
    static std::unique_ptr<DeviceLink> Create(const std::string& path, const std::string& target,
                                              std::string& error);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

  private:
    DeviceLink(std::string path, std::string target)
        : path_(std::move(path)), target_(std::move(target)) {}
    std::string path_;
    std::string target_;
};

}  // namespace modemsim
