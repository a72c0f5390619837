// SPDX-License-Identifier: GPL-3.0-or-later
// The steps a plug-in's scripts are made of, on the engine's toolkit: open the
// line and dial, send a line to the host and wait for one of a few answers,
// sign off and hang up. Every wait for the host also watches for the modem's
// NO CARRIER, so a lost line ends a step at once instead of by time-out.
#pragma once

#include <initializer_list>
#include <string>

#include "plugin_session.h"
#include "tazu.h"

namespace plugin {

/// The outcome of a wait: the index of the answer that came, or one of these.
constexpr int kLineLost = -100;    ///< NO CARRIER arrived
constexpr int kWaitFailed = -101;  ///< time-out, server closing or buffer full (in lUserError)

/// Opens the line, sends the modem its initialisation and dials the session's
/// number. True when connected; otherwise the line is closed again and
/// lUserError says why (the engine's code, or TAZU_ERR_BUSY and the like).
bool OpenCall(tagTAZU* lpTazu, const Session& session);

/// True when `text` can go to the host as one line: at most 255 characters and
/// no control characters, so nothing the caller gives can become a second line
/// or a modem command.
bool IsLineText(const std::string& text);

/// Empties the capture buffer and sends `text` followed by CR.
void SendLine(tagTAZU* lpTazu, const std::string& text);

/// Waits until one of `answers` has arrived (or NO CARRIER, or the wait fails).
int Expect(tagTAZU* lpTazu, std::initializer_list<const char*> answers);

/// Ends a session that went wrong: hangs up (after the modem's escape guard
/// time) and then leaves `code` in lUserError.
void Abandon(tagTAZU* lpTazu, Session& session, uint16_t code);

/// Ends a call whose carrier is gone or that the host ended itself: puts the
/// modem on hook and closes the line.
void CloseCall(tagTAZU* lpTazu, Session& session);

/// Records that the carrier was lost, with TAZU_ERR_LINELOST in lUserError.
void MarkLost(tagTAZU* lpTazu, Session& session);

/// Sorts out a wait that brought none of `answers`: a lost carrier marks the
/// session lost (or, while logging on, ends the call); a failed wait hangs up
/// and keeps the engine's code. False for those, true when an answer came.
bool Answered(tagTAZU* lpTazu, Session& session, int result, bool loggingOn = false);

/// Copies the captured text, so parsers that change their text leave the
/// capture buffer alone. Null bytes never occur in it (they became blanks).
std::string CapturedText(const tagTAZU* lpTazu);

}  // namespace plugin
