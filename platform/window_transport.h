// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: messages between the processes of the session.
//
// Every process listens on a Unix-domain sequenced-packet socket in the session
// directory named by its pid. A process talks to another over one connection of
// its own (so its posts arrive in order); replies come back on the connection
// the request came in on. Each packet is one frame.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace plat {

/// Starts listening (once). FALSE if the socket cannot be made.
bool EnsureTransport();
/// TRUE while this process holds an open connection to process pid.
bool IsConnectedTo(pid_t pid);
/// Queues a post for a window of process pid. FALSE if that process cannot be reached.
bool RemotePost(pid_t pid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Sends to a window of process pid and waits for the answer, serving messages sent
/// to this process meanwhile. 0 when the process cannot be reached or goes away,
/// or stays silent for the send bound (then it counts as unresponsive). *answered
/// (when given) tells whether the window existed there and its procedure answered.
LRESULT RemoteSend(pid_t pid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                   bool* answered = nullptr);
/// Sets the send bound (SetSendTimeout in window.h); returns the previous one.
DWORD SetRemoteSendTimeout(DWORD ms);
/// TRUE for a process given up on because it let a send's bound pass in silence,
/// until it sends or posts to this process again.
bool IsUnresponsive(pid_t pid);
/// ShowWindow on a window of process pid; answers whether it was visible.
BOOL RemoteShow(pid_t pid, HWND hwnd, int nCmdShow);
/// Tells process pid that the start-up with this token showed window hwnd.
bool RemoteStarted(pid_t pid, uint32_t token, HWND hwnd);
/// The window a start-up with this token reported (and forgets it), 0 if none yet.
HWND TakeStartedWindow(uint32_t token);

/// Serves the transport without Qt until done() holds, timeoutMs passed (-1: no
/// limit) or extraFd (-1: none) is readable. Sent messages are dispatched, posted
/// ones queued.
void ServeUntil(const std::function<bool()>& done, int timeoutMs, int extraFd = -1);
/// Reads whatever frames are waiting, without blocking.
void ServePending();
/// How many messages sent from other processes this process has served so far.
uint64_t IncomingSendsServed();

}  // namespace plat
