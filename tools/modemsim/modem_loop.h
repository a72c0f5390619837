// SPDX-License-Identifier: GPL-3.0-or-later
// The one loop that drives the modem: it waits on the pseudo-terminal, the
// signals and (if asked) standard input, hands what the computer sends to the
// modem, lets the modem's answers out through the line pacer, and wakes for the
// modem's deadlines. When the other side closes the device the call ends as if
// DTR dropped, and the loop keeps serving until the device is opened again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/modemsim/hayes_modem.h"
#include "tools/modemsim/line_pacer.h"
#include "tools/modemsim/pseudo_terminal.h"

namespace modemsim {

/// Drives one modem on one pseudo-terminal until it is told to stop.
class ModemLoop {
  public:
    ModemLoop(PseudoTerminal& pty, HayesModem& modem, LinePacer& pacer, HayesModem::Clock clock,
              bool watchStdin)
        : pty_(pty),
          modem_(modem),
          pacer_(pacer),
          clock_(std::move(clock)),
          watchStdin_(watchStdin) {}

    /// Makes the modem deaf to whatever arrives while the line is set to any other
    /// speed (bits per second) than this; 0 hears every speed.
    void AnswerOnlyAt(uint32_t bitsPerSecond) { answerSpeed_ = bitsPerSecond; }

    /// Runs until SIGTERM, SIGINT or SIGHUP (or the end of standard input when
    /// watched); `signalFd` is a signalfd for those signals. Returns the exit status.
    int Run(int signalFd);

  private:
    void Emit(const std::string& bytes);
    void Flush();
    void ReadLine();
    void PeerClosed();
    void CheckPeerBack();
    int Timeout() const;
    bool StdinEnded();

    PseudoTerminal& pty_;
    HayesModem& modem_;
    LinePacer& pacer_;
    HayesModem::Clock clock_;
    bool watchStdin_;
    bool peerGone_ = false;
    uint32_t answerSpeed_ = 0;
    std::string unwritten_;
};

}  // namespace modemsim
