// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/modemsim/cis_service.h"

#include <iterator>

#include "tools/modemsim/service_text.h"

namespace modemsim {

namespace {

// Plays the host side of a CompuServe call as a state machine. Start sets the first state; after
// that Line takes each caller line, acts on state_, may move it on, and returns the text to send
// with the next prompt in it. Once the login is through, lines go to TopCommand, QuoteCommand or
// NewsCommand in the form that Command gives them. TopCommand stores the chosen news section in
// section_ before entering the News state, where NewsCommand relies on it.
constexpr size_t kColumnWidth = 11;
// The titles are spaced for the widths used in QuoteLine: 10 for the symbol and 11 for each of
// seven prices, so Volume starts at offset 10 + 7 * 11 = 87.
constexpr char kHeader[] =
    "Symbol    Last       Close      Open       High       Low        Bid        Ask        "
    "Volume\r\n";

std::string QuoteLine(const QuoteEntry& entry) {
    std::string line = Column(entry.symbol, 10);
    // The order of entry.prices decides which title a price stands under, so it has to match the
    // header.
    for (const std::string& price : entry.prices) line += Column(price, kColumnWidth);
    return line + entry.volume + "\r\n";
}

std::string QuoteTableText(const QuoteEntry& entry) {
    return std::string("\r\n") + kHeader + QuoteLine(entry);
}

// The news the host carries: a few headlines a section, each with its story.
struct NewsItem {
    const char* headline;
    const char* story;
};
// Each section must fill all three items, because the menu and the stories add these pointers to
// strings and an unfilled item would hold null.
struct NewsSection {
    const char* command;
    const char* title;
    NewsItem items[3];
};
// The command texts are compared whole with the caller's normalised line, so they stay in upper
// case. The position in this array is the value kept in section_.
const NewsSection kNews[] = {
    {"GO NEWS NATIONAL",
     "NATIONAL NEWS",
     {{"Congress returns to a full agenda", "Lawmakers come back to a long list of bills."},
      {"Winter storm moves east", "Snow is expected along the coast by the weekend."},
      {"Rail strike averted", "Both sides agreed to talk on until the new year."}}},
    {"GO NEWS INTERNATIONAL",
     "INTERNATIONAL NEWS",
     {{"Summit ends with trade accord", "Leaders signed an accord on tariffs and quotas."},
      {"Central banks hold rates", "Three central banks left their rates unchanged."},
      {"Elections set for spring", "The vote will take place in the last week of April."}}},
    {"GO NEWS ENTERTAINMENT",
     "ENTERTAINMENT NEWS",
     {{"Holiday films open strong", "Three new films filled theatres over the weekend."},
      {"Orchestra announces tour", "The tour takes in twelve cities next autumn."},
      {"Award nominees named", "The list holds several first-time nominees."}}},
    {"GO NEWS BUSINESS",
     "BUSINESS NEWS",
     {{"Dollar firm against the pound", "The dollar gained in quiet holiday trading."},
      {"Chip maker raises forecast", "Orders rose for the third quarter in a row."},
      {"Airline merger cleared", "Regulators approved the merger with conditions."}}},
};

// A text shorter than the start compares unequal, so "SET" does not match "SET TERMINAL " and
// needs no length check.
bool StartsWith(const std::string& text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

std::string CisService::Start() {
    state_ = State::Wake;
    return {};  // the host waits for the caller's first line
}

std::string CisService::Line(const std::string& line) {
    const std::string command = Command(line);
    switch (state_) {
        case State::Wake:
            // What the first line says does not matter; its arrival alone brings up the host name
            // prompt.
            state_ = State::HostName;
            return Prompt("Host Name: ", "Host: ");
        case State::HostName:
            if (command != "CIS")
                return "?? Unknown host name\r\n" + Prompt("Host Name: ", "Host: ");
            state_ = State::UserId;
            return Prompt("User ID: ", "Userid: ");
        case State::UserId:
            // With no user configured every ID is refused; without the empty test an empty line
            // would match the empty setting. A refusal leaves the state alone, so the next line is
            // another try.
            if (settings().user.empty() || Command(line) != Command(settings().user))
                return "?? LOGISX - Illegal syntax - try again\r\n" +
                       Prompt("User ID: ", "Userid: ");
            state_ = State::Password;
            return Prompt("Password: ", "Passcode: ");
        case State::Password:
            // The password is compared with the raw line, so case and blanks count, unlike the ID,
            // where both sides go through Command.
            if (line != settings().password) {
                if (LastPasswordTry()) {
                    state_ = State::Gone;
                    return "\r\n?? Too many tries\r\n";
                }
                // Echoes() is false in this state, so the reply brings its own line end before the
                // new prompt.
                return "\r\n" + Prompt("Password: ", "Passcode: ");
            }
            state_ = State::Top;
            return "\r\nCompuServe Information Service\r\n\r\n" + Prompt("! ", "> ");
        case State::Top:
            return TopCommand(command);
        case State::Quotes:
            return QuoteCommand(command);
        case State::News:
            return NewsCommand(command);
        case State::Gone:
            return {};
    }
    return {};
}

std::string CisService::TopCommand(const std::string& command) {
    const std::string prompt = Prompt("! ", "> ");
    if (command.empty()) return prompt;
    // These settings are accepted without any effect on later output. The trailing blank in the
    // two prefixes means that "SET TERMINAL" with no name is answered as unrecognized.
    if (command == "SET BRIEF OFF" || command == "SET BRIEF ON" || command == "SET CLEAR OFF" ||
        command == "SET CLEAR ON" || StartsWith(command, "SET TERMINAL ") ||
        StartsWith(command, "SET CHARACTER "))
        return prompt;
    if (command == "GO QUOTES") {
        state_ = State::Quotes;
        return "\r\nCompuServe MicroQuote\r\n\r\n" + Prompt("Enter symbol: ", "Symbol? ");
    }
    // GO NEWS BUSINESS matches at index 3, so section_ becomes 3 and the list opens with " 1
    // Dollar firm against the pound".
    for (size_t i = 0; i < std::size(kNews); ++i) {
        if (command != kNews[i].command) continue;
        state_ = State::News;
        section_ = static_cast<int>(i);
        std::string list = std::string("\r\n") + kNews[i].title + "\r\n\r\n";
        int number = 1;
        for (const NewsItem& item : kNews[i].items)
            list += " " + std::to_string(number++) + " " + item.headline + "\r\n";
        return list + "\r\n" + Prompt("Enter choice: ", "Choice? ");
    }
    if (command == "BYE" || command == "OFF") {
        state_ = State::Gone;
        // The sign-off below still has to reach the caller, so the call is ended after the reply
        // and not here.
        EndAfterReply();
        return "Thank you for using CompuServe\r\nOff at 10:00 EST\r\n";
    }
    return "?? Unrecognized command\r\n" + prompt;
}

std::string CisService::QuoteCommand(const std::string& symbol) {
    if (symbol.empty() || symbol == "/EXIT") {
        state_ = State::Top;
        return Prompt("! ", "> ");
    }
    // The state stays at Quotes whether or not the symbol is found, so the caller can ask for one
    // symbol after another.
    return QuoteReply(symbol, "?? Symbol not found: " + symbol + "\r\n", QuoteTableText,
                      "\r\n" + Prompt("Enter symbol: ", "Symbol? "));
}

std::string CisService::NewsCommand(const std::string& choice) {
    if (choice.empty() || choice == "/EXIT") {
        state_ = State::Top;
        return Prompt("! ", "> ");
    }
    const std::string prompt = "\r\n" + Prompt("Enter choice: ", "Choice? ");
    // TopCommand sets section_ from a matching index before it enters this state, so it is within
    // the array.
    const NewsSection& section = kNews[section_];
    // The choice is matched as text against 1 to 3: "2" gives items[1], while "02" or "4" gets the
    // error and the menu prompt again.
    for (size_t i = 0; i < std::size(section.items); ++i)
        if (choice == std::to_string(i + 1))
            return std::string("\r\n") + section.items[i].headline + "\r\n\r\n" +
                   section.items[i].story + "\r\n" + prompt;
    return "?? Choice not on the menu\r\n" + prompt;
}

}  // namespace modemsim
