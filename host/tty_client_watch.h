// SPDX-License-Identifier: GPL-3.0-or-later
// Watching the client: a host serves one client control, and a control whose
// program was killed never sends the shutdown that would end the host. The host
// would go on holding the port (and every later Connect would find it in use),
// so once a second it asks whether its client still exists: the registered
// control window, or before registration the program that started the host.
// When the client is gone the host hangs up an open line and closes its window,
// which closes the port, removes its socket and heaps and ends the program.
#pragma once

#include <sys/types.h>

#include "platform/types.h"

/// The host window's timer that watches the client.
constexpr UINT kClientWatchTimer = 23;
constexpr UINT kClientWatchPeriodMs = 1000;

/// Starts the watch on the host window (the program does; test hosts that wrap
/// the host library in-process do not).
void StartClientWatch(HWND hWnd);
/// The watch timer fired: when the client is gone, stops the watch, hangs up an
/// open line and posts the close; true then. Nothing once the client asked for
/// the shutdown: that hang-up is under way and must not be cut short.
bool CheckClient(HWND hWnd);
/// The client asked the host to end (SVRREQ_SHUTDOWN).
void NoteShutdownRequested();
/// Whether the client is gone: the registered client window no longer exists,
/// or, before any registration, the starting program ended. A host started by
/// hand, with neither, is never taken for abandoned.
bool IsClientGone(HWND hCli, pid_t starter);
