// SPDX-License-Identifier: GPL-3.0-or-later
// The flag game's window: a flag, four country names and the score.
#pragma once

#include <QWidget>
#include <array>

#include "app/core/flag_quiz.h"

class QLabel;
class QPushButton;

namespace moneta {

/// The game: click the country whose flag is shown; "&Next Flag" asks the next.
class FlagGameWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FlagGameWindow(uint32_t seed = 0, QWidget* parent = nullptr);

    const FlagQuiz& Quiz() const { return quiz_; }
    QLabel* imgFlag() const { return flag_; }
    QPushButton* cmdChoice(int i) const { return choices_[i]; }
    QPushButton* cmdNext() const { return next_; }
    QLabel* lblVerdict() const { return verdict_; }
    QLabel* lblScore() const { return score_; }

  private:
    void ShowQuestion();
    void OnChoice(int i);

    FlagQuiz quiz_;
    QLabel* flag_;
    std::array<QPushButton*, kQuizChoices> choices_{};
    QPushButton* next_;
    QLabel* verdict_;
    QLabel* score_;
};

}  // namespace moneta
