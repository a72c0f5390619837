// The session directory and session-wide slot tables.
//
// Every process of one user's desktop session shares a directory
// ($XDG_RUNTIME_DIR/tazu, fallback /tmp/tazu-<uid>, mode 0700) that holds the
// processes' message sockets, the window handle table and the shared segments.
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/types.h"

/// The session directory, created (mode 0700) on first use. $TAZU_SESSION_DIR
/// overrides it (tests give each run its own session).
const std::string& SessionDirectory();

/// A table of 65536 16-bit names shared by the session, each owned by one process:
/// window handles ("handles"), heap selectors ("segments"). Names 0 is never handed out.
/// Claims a free name (one that is unowned or whose owner process is gone) and
/// returns it, 0 when none is free.
uint16_t ClaimSessionName(const char* table);
/// Gives a name back (only its owner should).
void ReleaseSessionName(const char* table, uint16_t name);
/// The process that owns a name, 0 when none (or the owner is gone).
pid_t SessionNameOwner(const char* table, uint16_t name);
