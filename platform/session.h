// SPDX-License-Identifier: GPL-3.0-or-later
// The session directory and session-wide slot tables.
//
// Every process of one user's desktop session shares a directory that holds the
// processes' message sockets, the window handle table and the shared segments:
// $XDG_RUNTIME_DIR/tazu, or without a runtime directory $XDG_CACHE_HOME/tazu/<host>
// (default ~/.cache/tazu/<host>). Nothing in it is trusted that is not the user's
// own: the directory must be the user's, not a link and writable by nobody else
// (one that ever was is refused, not tightened), in a parent nobody else can write
// to; every file in it is opened without following links and checked.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// The session directory, created (mode 0700) on first use. $TAZU_SESSION_DIR
/// overrides it (tests give each run its own session). A candidate that is not
/// private is skipped with a message on stderr; every process of the user skips
/// the same ones. When none is private the program ends with a message.
const std::string& SessionDirectory();

struct stat;
/// Opens (with O_CREAT: creates, mode 0600) a file of the session directory:
/// never through a link, and only when it is this user's own regular file with
/// one name and no rights for others. -1 otherwise (with a message for a refused file).
int OpenSessionFile(const char* path, int flags);
/// Whether an opened file is one OpenSessionFile accepts.
bool IsOwnSessionFile(const struct stat& st);

/// A table of 65536 16-bit names shared by the session, each owned by one process:
/// window handles ("handles"), heap selectors ("segments"). Names 0 is never handed out.
/// Claims a free name (one that is unowned or whose owner process is gone) and
/// returns it, 0 when none is free.
uint16_t ClaimSessionName(const char* table);
/// Gives a name back (only its owner should).
void ReleaseSessionName(const char* table, uint16_t name);
/// The process that owns a name, 0 when none (or the owner is gone).
pid_t SessionNameOwner(const char* table, uint16_t name);
/// The process recorded for a name (0: none) without asking whether it still runs;
/// for callers that learn that otherwise, e.g. from an open connection to it.
pid_t SessionNameClaimant(const char* table, uint16_t name);

/// A session-wide array of 65536 32-bit values named `array` (all 0 at first),
/// e.g. per-window flags or the active window. Reads one value (0 for a bad name).
uint32_t GetSessionSlot(const char* array, uint16_t index);
/// Stores one value atomically and returns the previous one (0 for a bad name).
uint32_t SetSessionSlot(const char* array, uint16_t index, uint32_t value);

/// Removes the message sockets (`<pid>.sock`) of processes that no longer run,
/// left by programs that were killed. A socket whose process runs stays (even
/// one whose pid a later process reused: it only costs a name), and so does
/// anything that is not this user's own socket. Returns how many went.
int RemoveStaleSessionSockets();

/// This process's id, without a system call each time (the process's many
/// own-or-other checks ask for it on every message); right in a forked child too.
pid_t CurrentProcess();

/// TRUE while process pid runs (a process that exited but was not reaped counts as gone).
bool IsSessionProcessAlive(pid_t pid);

#pragma GCC visibility pop
