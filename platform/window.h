// SPDX-License-Identifier: GPL-3.0-or-later
// Windows, messages, message loops and timers.
//
// Every process has one message queue and one thread. A window belongs to the
// process that created it; its handle is unique across the user's session, so
// any process may send or post to any window. Same-process SendMessage calls the
// window procedure directly. Cross-process SendMessage waits for the 32-bit reply
// and, while it waits, serves messages *sent* to this process's windows but only
// queues posted ones, so two processes that send to each other never deadlock.
// Posted messages keep their order per sender. A handle whose owner is gone
// answers a send with 0 and swallows a post, at once; an owner that stays silent
// through a send's bound counts as gone.
//
// The loops (PeekMessage, GetMessage, WaitMessageTimeout) run on Qt's event loop:
// a QCoreApplication (or QApplication) must exist in the process. A loop that
// finds no message blocks until one can arrive; it never spins.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// Registers a window class. Returns FALSE when the name is taken or wndProc is null.
/// cbWndExtra is the number of pointer-sized extra slots each window gets (zeroed).
BOOL RegisterClass(const char* className, WNDPROC wndProc, int cbWndExtra);

/// Creates a window of a registered class. parent 0 makes a top-level window.
/// WM_CREATE is sent before this returns; if the procedure answers -1 the window
/// is destroyed and 0 returned. Returns 0 when the class is unknown or no handle is free.
HWND CreateWindow(const char* className, const char* title, HWND parent = 0);

/// Destroys a window of this process: sends WM_DESTROY, frees the handle, drops its
/// queued messages and timers. FALSE for a window that is not this process's.
BOOL DestroyWindow(HWND hwnd);

/// TRUE while hwnd names a live window in any process of the session.
BOOL IsWindow(HWND hwnd);

/// The parent given at creation (0 for top-level windows). Own windows only.
HWND GetParent(HWND hwnd);

/// Window extra storage: slot index counts pointer-sized slots from 0.
/// Own windows only; out-of-range indexes read 0 and write nothing (return 0).
intptr_t GetWindowLongPtr(HWND hwnd, int index);
/// Stores value in a slot and returns the slot's previous value.
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value);

/// Window title (own windows). SetWindowText also renames the face, if any.
std::string GetWindowText(HWND hwnd);
void SetWindowText(HWND hwnd, const char* text);

/// Shows or hides a window of any process of the session (a cross-process call
/// is delivered to the owner). Returns TRUE if the window was visible before.
/// The first top-level window a program started by WinExec shows becomes the
/// session's active window and completes WinExec's handshake.
BOOL ShowWindow(HWND hwnd, int nCmdShow);
/// TRUE if the window is shown (any process).
BOOL IsWindowVisible(HWND hwnd);

/// Keyboard focus within this process. Returns the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
/// The session's active top-level window (any process), 0 if none.
HWND GetActiveWindow();
/// Makes hwnd the session's active window; returns the previous one.
HWND SetActiveWindow(HWND hwnd);

/// Sends a message and returns the window procedure's answer. Cross-process, the
/// lParam and the answer travel as 32 bits. 0 for a window that does not exist.
/// A cross-process send waits while the owner shows signs of life (it serves its
/// messages, even while busy with this one); an owner that is stopped or stuck for
/// the send bound answers 0 and its windows count as gone (IsWindow FALSE, posts
/// swallowed) until it sends or posts to this process again.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// As SendMessage, storing the answer at result (when given); TRUE when the
/// window's procedure gave it, FALSE (answer 0) when the window does not exist,
/// its owner went away or was given up on. Tells a window that answered 0 from a
/// gone one without asking the session about the window afterwards.
BOOL SendMessageChecked(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
/// Sets this process's send bound in milliseconds (0: the default, 30000) and
/// returns the previous one.
DWORD SetSendTimeout(DWORD timeoutMs);
/// Queues a message for hwnd's owner. FALSE (and nothing queued) when hwnd does
/// not exist. hwnd 0 posts to this process's own queue (a thread message).
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Posts WM_QUIT with exitCode to this process's queue.
void PostQuitMessage(int exitCode);

/// Looks for a queued message for hwnd (0: any) whose number lies in
/// [msgMin, msgMax] (both 0: any). Processes pending events first, never blocks.
/// With PM_REMOVE the message is taken off the queue. TRUE if one was found.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeMsg);
/// Waits for the next message (filters as PeekMessage) and removes it.
/// Returns FALSE when it is WM_QUIT, else TRUE.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax);
/// Keyboard translation; here it only reports whether msg was a key message.
BOOL TranslateMessage(const MSG* msg);
/// Calls the window procedure of msg->hwnd (or the timer procedure of a
/// WM_TIMER whose lParam names one) and returns its answer.
LRESULT DispatchMessage(const MSG* msg);
/// Blocks until a message is queued for this process, a message sent from another
/// process has been served, or timeoutMs has passed. TRUE if a message is waiting.
/// timeoutMs 0 only processes pending events.
BOOL WaitMessageTimeout(DWORD timeoutMs);

/// Starts (or restarts) a timer that posts WM_TIMER (wParam id, lParam timerProc)
/// to hwnd every elapseMs; at most one WM_TIMER per timer waits in the queue.
/// Returns the timer id (id itself when hwnd is not 0), 0 on failure.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC timerProc = nullptr);
/// Stops a timer and drops its queued WM_TIMER. FALSE if there was none.
BOOL KillTimer(HWND hwnd, UINT id);

/// Milliseconds of a monotonic clock, wrapping at 32 bits.
DWORD GetTickCount();
/// Replaces the clock behind GetTickCount (tests). An empty function restores it.
void SetTickCountSource(std::function<DWORD()> source);

/// The window procedure of any own window (for faces and default handling).
WNDPROC GetWindowProc(HWND hwnd);
/// Default handling: WM_CLOSE destroys the window; everything else answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

#pragma GCC visibility pop
