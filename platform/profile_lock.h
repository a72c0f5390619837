// SPDX-License-Identifier: GPL-3.0-or-later
// Writers of one profile file take turns, also across processes: each holds an
// exclusive lock while it reads, changes and replaces the file, so no writer
// works from a copy another has just replaced (a lost update).
//
// The lock sits on the file itself. A replacement gives the name a new file, so
// a writer that locked the old one looks again until it holds the file the name
// now gives. While the file does not exist yet, the writers that would create
// it lock its directory instead, and look again once it is there. A lock that
// stays taken for longer than a writer ever needs (a stopped process) is given
// up on after a few seconds, and the write goes ahead unlocked rather than hang
// the program.
#pragma once

#include <string>

class ProfileWriteLock {
  public:
    explicit ProfileWriteLock(const std::string& path);
    ~ProfileWriteLock();
    ProfileWriteLock(const ProfileWriteLock&) = delete;
    ProfileWriteLock& operator=(const ProfileWriteLock&) = delete;

    /// Whether the lock is held (false after the wait ran out, or where a file
    /// system has no locks).
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
