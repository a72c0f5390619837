// SPDX-License-Identifier: GPL-3.0-or-later
// The Delphi host as a caller meets it after CONNECT.
//
//   (on answer)       -> greeting, "Username: "
//   the account's ID  -> "Password: "  (another: "No such member name", "Username: ")
//   the password      -> welcome, "MAIN> "  (wrong: "Password incorrect", then
//                                          "Username: " again; the third wrong one
//                                          ends the call)
// At "MAIN> ": QUOTES (the quote service), BYE or LOGOFF (sign-off, then the
// carrier drops). At "QUOTE> " a symbol is answered with one labelled line a figure:
//
//   Symbol: XRBP
//     Last      155.00
//     Close     154 7/8
//     Open      155
//     High      155 1/4
//     Low       154 1/2
//     Bid       154 7/8
//     Ask       155 1/8
//     Volume    12500
//
// an unknown one with "No quote for XYZ"; EXIT or an empty line goes back to
// "MAIN> ". Commands ignore case; nothing of the password is echoed.
#pragma once

#include "tools/modemsim/online_service.h"

namespace modemsim {

class DelphiService : public OnlineService {
  public:
    using OnlineService::OnlineService;

  protected:
    std::string Start() override;
    std::string Line(const std::string& line) override;
    bool Echoes() const override { return state_ != State::Password; }

  private:
    enum class State { Username, Password, Main, Quotes, Gone };
    std::string MainCommand(const std::string& command);
    std::string QuoteCommand(const std::string& symbol);

    State state_ = State::Username;
};

}  // namespace modemsim
