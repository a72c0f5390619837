// SPDX-License-Identifier: GPL-3.0-or-later
// The messages the peer program (window_peer.cpp) answers, shared with the tests
// that drive it from another process.
#pragma once

#include "platform/types.h"

namespace peer {

/// Answers lParam * 2 (the wire keeps 32 bits of both).
constexpr UINT kDouble = WM_USER + 1;
/// Posts kEchoed back to window lParam with the same wParam.
constexpr UINT kEcho = WM_USER + 2;
constexpr UINT kEchoed = WM_USER + 3;
/// Posts kCallerPost to window wParam, then sends it kCallerSend with lParam and
/// answers that answer + 1.
constexpr UINT kCallBack = WM_USER + 4;
constexpr UINT kCallerPost = WM_USER + 5;
constexpr UINT kCallerSend = WM_USER + 6;
/// Ends the peer process at once, without answering.
constexpr UINT kDie = WM_USER + 7;
/// Answers the show command the peer was started with.
constexpr UINT kShowCommand = WM_USER + 8;
/// Creates another window in the peer and answers its handle.
constexpr UINT kNewWindow = WM_USER + 9;
/// Answers the session's active window as the peer sees it.
constexpr UINT kActiveWindow = WM_USER + 10;
/// Sends kCallerSend with lParam to window wParam (and posts nothing).
constexpr UINT kSendBack = WM_USER + 11;
/// Keeps serving its messages for lParam milliseconds, then answers lParam.
constexpr UINT kBusy = WM_USER + 12;

/// Command-line options of the peer.
constexpr const char* kShowOption = "--show";  // show the main window at start
constexpr const char* kArgsFileOption =
    "--args-file";                             // write every argument, one a line, to the next
constexpr const char* kExitOption = "--exit";  // end at once, showing nothing

}  // namespace peer
