// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/messagebox_script.h"

// Routes the program's message boxes into this object, which records each one and takes its answer
// from a queue. One mutex guards both the record and the queue, so a box may come from a thread
// other than the test's.
ScriptedMessageBoxes::ScriptedMessageBoxes() {
    SetMessageBoxAnswerer([this](const std::string& text, const std::string& title, UINT flags) {
        return Respond(text, title, flags);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    // The installed callback holds this, so it has to go before the object does.
    SetMessageBoxAnswerer({});
}

void ScriptedMessageBoxes::Answer(int id) {
    std::lock_guard lock(mutex_);
    answers_.push_back(id);
}

std::vector<ScriptedMessageBoxes::Shown> ScriptedMessageBoxes::Boxes() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<std::string> ScriptedMessageBoxes::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const Shown& box : shown_) texts.push_back(box.text);
    return texts;
}

int ScriptedMessageBoxes::Respond(const std::string& text, const std::string& title, UINT flags) {
    std::lock_guard lock(mutex_);
    shown_.push_back({text, title, flags});
    if (answers_.empty()) return DefaultMessageBoxAnswer(flags);
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}
