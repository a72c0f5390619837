// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing only what is a plain file.
//
// A name given on a command line or in a settings file may be anything the
// file system holds: a FIFO that blocks the reader for ever, a device that a
// replace would swap for a plain file, a socket, a folder. These calls tell
// such names apart before they touch them and never block on them.
#pragma once

#include <cstddef>
#include <string>

// What this header declares is the library's interface, seen by every module
// of the process.
#pragma GCC visibility push(default)

namespace plat {

/// What is at path when it is no regular file: "a folder", "a FIFO (named
/// pipe)", "a socket", "a device"; "" for a regular file, a name that does
/// not exist (yet) and one that cannot be looked at. Links are followed.
std::string NonRegularKind(const std::string& path);

/// What ReadRegularFile found.
struct FileRead {
    enum Status {
        kRead,      ///< text holds the whole file
        kNotAFile,  ///< reason names what the path is instead ("a FIFO (named pipe)")
        kTooLarge,  ///< more than maxBytes; nothing kept
        kFailed,    ///< reason is the system's word ("No such file or directory")
    };
    Status status = kFailed;
    std::string text;
    std::string reason;
};

/// The whole of the regular file at path, if it holds at most maxBytes. Never
/// waits on a FIFO or a device: anything that is no regular file is refused
/// without being read.
FileRead ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace plat

#pragma GCC visibility pop
