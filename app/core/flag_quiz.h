// SPDX-License-Identifier: GPL-3.0-or-later
// The flag game: which country's flag is this? One question shows a country
// flag and four country names, one of them right; the quiz keeps the score.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace moneta {

/// Number of names offered per question.
constexpr int kQuizChoices = 4;

/// One question: the flag shown and the flags whose countries are offered.
struct QuizQuestion {
    int iFlag = -1;                           ///< the flag shown (a country's)
    std::array<int, kQuizChoices> choices{};  ///< flags of the names offered, iFlag among them
    int iRight = 0;                           ///< index in choices of the right name
};

/// True for the flags that picture a country (not the user's own, the
/// commodities, the blank entry or the E.C.U.).
bool IsCountryFlag(int flag);

/// The quiz: questions drawn from the country flags, never the same flag twice
/// in a row, and the score.
class FlagQuiz {
  public:
    /// seed makes the questions repeatable (tests); 0 draws a random seed.
    explicit FlagQuiz(uint32_t seed = 0);

    /// Draws the next question and makes it the current one.
    const QuizQuestion& Next();
    const QuizQuestion& Current() const { return current_; }
    /// Answers the current question with choice (0 to 3); true when right.
    /// A question counts once: answering it again changes nothing.
    bool Answer(int choice);
    bool Answered() const { return answered_; }

    int Right() const { return right_; }
    int Asked() const { return asked_; }
    /// "Score: right of asked".
    std::string ScoreText() const;

  private:
    int DrawCountry();

    std::mt19937 random_;
    QuizQuestion current_;
    bool answered_ = false;
    int right_ = 0;
    int asked_ = 0;
};

}  // namespace moneta
