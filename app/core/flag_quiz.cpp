// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/flag_quiz.h"

#include <algorithm>

#include "app/core/builtin_currencies.h"

namespace moneta {
namespace {

// Draws quiz questions from the country flags and keeps the score. Next picks a flag and three
// different wrong ones, shuffles them and opens the question; Answer then scores it once. Both
// work on current_ and answered_, so Next has to come before the first Answer.
constexpr int kEcuFlag = 11;
constexpr int kFirstCommodity = 40;
constexpr int kLastCommodity = 43;

}  // namespace

bool IsCountryFlag(int flag) {
    if (flag <= kUserDefinedFlag || flag >= kBlankFlag || flag == kEcuFlag) return false;
    return flag < kFirstCommodity || flag > kLastCommodity;
}

FlagQuiz::FlagQuiz(uint32_t seed) : random_(seed ? seed : std::random_device{}()) {}

int FlagQuiz::DrawCountry() {
    std::uniform_int_distribution<int> any(1, kBlankFlag - 1);
    int flag;
    // Drawing again until a country comes up skips the gaps in the range and keeps the chance
    // equal for each country.
    do flag = any(random_);
    while (!IsCountryFlag(flag));
    return flag;
}

const QuizQuestion& FlagQuiz::Next() {
    QuizQuestion next;
    // Before the first question current_.iFlag is -1, which no draw can match.
    do next.iFlag = DrawCountry();
    while (next.iFlag == current_.iFlag);
    next.choices[0] = next.iFlag;
    for (int i = 1; i < kQuizChoices; ++i) {
        int other;
        do other = DrawCountry();
        // Only the first i places are searched, as the later ones are not filled yet.
        while (std::find(next.choices.begin(), next.choices.begin() + i, other) !=
               next.choices.begin() + i);
        next.choices[i] = other;
    }
    std::shuffle(next.choices.begin(), next.choices.end(), random_);
    // The shuffle has moved the right flag, so its place is looked up afterwards.
    next.iRight =
        int(std::find(next.choices.begin(), next.choices.end(), next.iFlag) - next.choices.begin());
    current_ = next;
    answered_ = false;
    return current_;
}

bool FlagQuiz::Answer(int choice) {
    if (current_.iFlag < 0) return false;
    const bool right = choice == current_.iRight;
    // A repeated or out-of-range answer leaves the score alone, but a repeated one is still told
    // whether it is right.
    if (answered_ || choice < 0 || choice >= kQuizChoices) return right;
    answered_ = true;
    ++asked_;
    if (right) ++right_;
    return right;
}

std::string FlagQuiz::ScoreText() const {
    return "Score: " + std::to_string(right_) + " of " + std::to_string(asked_);
}

}  // namespace moneta
