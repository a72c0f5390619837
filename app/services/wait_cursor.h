// SPDX-License-Identifier: GPL-3.0-or-later
// The hourglass shown while a window is being loaded.
#pragma once

namespace moneta {

/// Shows the hourglass for its lifetime (or until Restore); nests safely.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    /// Puts the arrow back now (the destructor then does nothing).
    void Restore();

  private:
    bool active_ = true;
};

/// True while some WaitCursor shows the hourglass.
bool WaitCursorShown();

}  // namespace moneta
