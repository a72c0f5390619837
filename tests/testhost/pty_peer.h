// SPDX-License-Identifier: GPL-3.0-or-later
// The far end of a pseudo-terminal, driven by a test itself: it writes what the
// "modem" says and reads what the host wrote. The host opens the device path
// through the platform's serial driver like any port.
#pragma once

#include <string>

class PtyPeer {
  public:
    /// Opens a new pseudo-terminal; ok() tells whether it worked.
    PtyPeer();
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    bool ok() const { return master_ >= 0; }
    /// The device the host opens (for [ports] of win.ini).
    const std::string& devicePath() const { return devicePath_; }
    /// Writes bytes towards the host. False when not all could be written.
    bool Write(const std::string& bytes);
    /// Everything the host wrote that is waiting now, without blocking.
    std::string ReadAvailable();
    /// The master side's descriptor (for notifiers).
    int fd() const { return master_; }

  private:
    int master_ = -1;
    std::string devicePath_;
};
