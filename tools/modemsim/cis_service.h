// SPDX-License-Identifier: GPL-3.0-or-later
// The CompuServe host as a caller meets it after CONNECT.
//
//   (any line)        -> "Host Name: "
//   CIS               -> "User ID: "      (another host name: "?? Unknown host name")
//   the account's ID  -> "Password: "     (another: "?? LOGISX - Illegal syntax - try again",
//                                          then "User ID: " again)
//   the password      -> banner, "! "     (wrong: a new "Password: "; the third wrong
//                                          one ends the call)
// At the "! " prompt: SET BRIEF|CLEAR ON|OFF, SET TERMINAL name, SET CHARACTER name,
// GO QUOTES (the quote service), BYE or OFF (sign-off, then the carrier drops).
// In the quote service, prompt "Enter symbol: ": a symbol is answered with
//
//   Symbol    Last       Close      Open       High       Low        Bid        Ask        Volume
//   XRBP      155.00     154 7/8    155        155 1/4    154 1/2    154 7/8    155 1/8    12500
//
// (columns two or more blanks apart), an unknown one with "?? Symbol not found: XYZ";
// an empty line or /EXIT goes back to "! ". GO NEWS NATIONAL, INTERNATIONAL,
// ENTERTAINMENT or BUSINESS lists that section's headlines, one numbered line
// each (" 1 Headline"), and prompts "Enter choice: "; a headline's number is
// answered with its story, an empty line or /EXIT goes back to "! ".
// Commands ignore case; nothing of the password is echoed.
#pragma once

#include "tools/modemsim/online_service.h"

namespace modemsim {

class CisService : public OnlineService {
  public:
    using OnlineService::OnlineService;

  protected:
    std::string Start() override;
    std::string Line(const std::string& line) override;
    bool Echoes() const override { return state_ != State::Password; }

  private:
    enum class State { Wake, HostName, UserId, Password, Top, Quotes, News, Gone };
    std::string TopCommand(const std::string& command);
    std::string QuoteCommand(const std::string& line);
    std::string NewsCommand(const std::string& line);

    State state_ = State::Wake;
    int section_ = 0;
};

}  // namespace modemsim
