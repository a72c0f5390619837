// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted answerer for message boxes, for tests of code that asks the user.
//
// While one exists, MessageBox shows nothing: each box is recorded (text, title,
// flags) and answered with the next queued answer, or, when none is queued, with
// the box's default button, as pressing Enter would. Only one may exist at a time.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/messagebox.h"

class ScriptedMessageBoxes {
  public:
    struct Shown {
        std::string text;
        std::string title;
        UINT flags = 0;
    };

    /// Installs the answerer; the destructor removes it again.
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    /// Queues the answer (IDOK, IDYES, ...) for the next box not yet answered.
    void Answer(int id);
    /// Every box shown so far, oldest first.
    std::vector<Shown> Boxes() const;
    /// The texts shown so far, oldest first.
    std::vector<std::string> Texts() const;

  private:
    int Respond(const std::string& text, const std::string& title, UINT flags);

    mutable std::mutex mutex_;
    std::deque<int> answers_;
    std::vector<Shown> shown_;
};
