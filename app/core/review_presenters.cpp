// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/review_presenters.h"

#include <algorithm>
#include <ostream>

#include "app/core/message_service.h"
#include "app/core/misreported.h"
#include "platform/messagebox.h"

namespace moneta {

// Carries each step of an update's review to the user, either as a message box or as lines on two
// streams. The message boxes hand the pressed button back where the review asks something. The
// streams wait for nobody: problems go to err_, the change list and the no-change text to out_,
// and OfferChanges accepts at once.
void MessageBoxPresenter::Suspects(const std::string& warning) {
    ShowMessage(warning, kMisreportedTitle, MB_OK | MB_ICONEXCLAMATION);
}

void MessageBoxPresenter::NoChanges(const std::string& text) {
    ShowMessage(text, kAppTitle, MB_OK | MB_ICONINFORMATION);
}

int MessageBoxPresenter::OfferChanges(const std::string& list) {
    return ShowMessage(SaveChangesQuestion(list), kChangesTitle,
                       MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

bool MessageBoxPresenter::AskDate(const std::string& question) {
    return ShowMessage(question, kDateTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string TerminalLines(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') continue;
        // After the erase the LF stands at i and the loop steps past it, so "a\r\nb" and "a\rb"
        // both end up as "a\nb".
        if (i + 1 < text.size() && text[i + 1] == '\n')
            text.erase(i, 1);
        else
            text[i] = '\n';
    }
    return text;
}

std::string EveryCrAsLf(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

void StreamPresenter::Suspects(const std::string& warning) {
    err_ << TerminalLines(warning) << "\n";
}

void StreamPresenter::NotUpdated(const CurrencyBook& book,
                                 const std::array<SlotResult, kCurrencyCount>& perSlot) {
    for (int i = 0; i < kCurrencyCount; ++i) {
        const SlotResult& slot = perSlot[static_cast<size_t>(i)];
        if (slot.asked && !slot.updated)
            err_ << book[i].Name << ": not updated, "
                 << (slot.reason.empty() ? "no quote" : slot.reason) << "\n";
    }
}

void StreamPresenter::NoChanges(const std::string& text) {
    out_ << text << "\n";
}

int StreamPresenter::OfferChanges(const std::string& list) {
    out_ << list;
    // Flushed so that the list is out before the review goes on to save.
    out_.flush();
    // Makes ReviewUpdate go on to Save, where a dry run still stops before writing.
    return IDYES;
}

}  // namespace moneta
