// SPDX-License-Identifier: GPL-3.0-or-later
// What the computer sends to the modem, in the log of the line traffic.
//
// The log holds what the line brings; a modem that answers nothing would leave
// it empty, with no trace of what it was sent. So what is written while no call
// is up (modem commands and the dial) goes into the log too, each write marked
// "> ". Once the modem has said CONNECT nothing sent is logged: from then on
// the log-in, the password among it, goes to the service, and the service's own
// echo is what shows. NO CARRIER or a closed line ends the call again.
//
// The same watch on the line tells the hang-up when the modem has said it is
// offline (BUSY, NO CARRIER, NO DIALTONE, NO ANSWER), or confirmed a command
// (OK) while no call is up, and nothing went out since: such a modem is in
// command mode, and an escape would only wait in vain.
#pragma once

#include <cstddef>
#include <cstdint>

#include "include/tazu.h"

/// Looks at bytes the line brought for the modem's CONNECT and the results that
/// say it is in command mode.
void NoteLineReceived(const char* lpBlock, size_t len);
/// The line was opened or closed: no call is up.
void NoteLineOpenedOrClosed();
/// Something is being written to the line: what the modem said before no longer holds.
void NoteLineSent();
/// Writes a block about to be sent into the record's log when no call is up.
void LogSentWhileOffline(tagTAZU* lpTazu, const char* lpBlock, int16_t sLen);
/// Whether a call is up (the modem said CONNECT since the line opened).
bool CallIsUp();
/// Whether the modem's last result said it is offline, with nothing written since.
bool ModemSaidOffline();
