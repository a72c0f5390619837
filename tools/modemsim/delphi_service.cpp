// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/delphi_service.h"

#include "tools/modemsim/service_text.h"

namespace modemsim {

namespace {

// Plays the host side of a Delphi call as a state machine driven by the caller's lines. Start
// greets and asks for the name; Line then checks name and password and passes later lines to
// MainCommand or QuoteCommand, according to state_. Each reply carries the next prompt, except
// when the call is over.
constexpr size_t kLabelWidth = 10;
// The labels are paired with entry.prices by index, so their order must follow the price indices
// of QuoteEntry.
constexpr const char* kLabels[QuoteEntry::kPriceCount] = {"Last", "Close", "Open", "High",
                                                          "Low",  "Bid",   "Ask"};

std::string QuoteBlock(const QuoteEntry& entry) {
    std::string block = "\r\nSymbol: " + entry.symbol + "\r\n";
    for (size_t i = 0; i < QuoteEntry::kPriceCount; ++i)
        block += "  " + Column(kLabels[i], kLabelWidth) + entry.prices[i] + "\r\n";
    return block + "  " + Column("Volume", kLabelWidth) + entry.volume + "\r\n";
}

}  // namespace

std::string DelphiService::Start() {
    state_ = State::Username;
    return "\r\nWelcome to DELPHI\r\nDELPHI Internet Services\r\n\r\n" +
           Prompt("Username: ", "Name: ");
}

std::string DelphiService::Line(const std::string& line) {
    const std::string command = Command(line);
    switch (state_) {
        case State::Username:
            if (command.empty()) return Prompt("Username: ", "Name: ");
            // An unset user refuses every name. The comparison runs both sides through Command, so
            // the caller may type the name in either case.
            if (settings().user.empty() || command != Command(settings().user))
                return "No such member name\r\n" + Prompt("Username: ", "Name: ");
            state_ = State::Password;
            return Prompt("Password: ", "Passcode: ");
        case State::Password:
            // The raw line is compared here, not the normalised command, so the password must
            // match exactly.
            if (line != settings().password) {
                if (LastPasswordTry()) {
                    state_ = State::Gone;
                    return "\r\nToo many tries, goodbye\r\n";
                }
                // A wrong password goes back to the name, so the caller must give both again.
                state_ = State::Username;
                return "\r\nPassword incorrect\r\n" + Prompt("Username: ", "Name: ");
            }
            state_ = State::Main;
            return "\r\nLast login: never\r\n\r\n" + Prompt("MAIN> ", "Main? ");
        case State::Main:
            return MainCommand(command);
        case State::Quotes:
            return QuoteCommand(command);
        case State::Gone:
            return {};
    }
    return {};
}

std::string DelphiService::MainCommand(const std::string& command) {
    const std::string prompt = Prompt("MAIN> ", "Main? ");
    if (command.empty()) return prompt;
    if (command == "QUOTES") {
        state_ = State::Quotes;
        return "\r\nDELPHI Business Quotes\r\n\r\n" + Prompt("QUOTE> ", "Quote? ");
    }
    if (command == "BYE" || command == "LOGOFF") {
        state_ = State::Gone;
        // The call ends only after the goodbye text below has gone out.
        EndAfterReply();
        return "Thank you for calling DELPHI. Goodbye.\r\n";
    }
    return "?Unknown command\r\n" + prompt;
}

std::string DelphiService::QuoteCommand(const std::string& symbol) {
    if (symbol.empty() || symbol == "EXIT") {
        state_ = State::Main;
        return Prompt("MAIN> ", "Main? ");
    }
    // Found or not, the state stays at Quotes and the QUOTE> prompt follows the answer.
    return QuoteReply(symbol, "No quote for " + symbol + "\r\n", QuoteBlock,
                      "\r\n" + Prompt("QUOTE> ", "Quote? "));
}

}  // namespace modemsim
