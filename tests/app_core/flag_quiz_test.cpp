// SPDX-License-Identifier: GPL-3.0-or-later
// The flag game's questions and score.
#include "app/core/flag_quiz.h"

#include <gtest/gtest.h>

#include <set>

#include "app/core/builtin_currencies.h"

namespace {

using namespace moneta;

// These tests cover the quiz behind the flag game. Next draws a question from the flags
// IsCountryFlag accepts, Current gives the same question again, and Answer judges a choice and
// keeps the score. The draws depend only on the seed, so fixed seeds make each run repeatable.
TEST(FlagQuiz, AsksOnlyCountryFlags) {
    EXPECT_FALSE(IsCountryFlag(0));   // the user's own
    EXPECT_FALSE(IsCountryFlag(11));  // E.C.U.
    EXPECT_FALSE(IsCountryFlag(40));  // Oil
    EXPECT_FALSE(IsCountryFlag(43));  // Sugar
    EXPECT_FALSE(IsCountryFlag(85));  // blank
    EXPECT_TRUE(IsCountryFlag(76));
    EXPECT_TRUE(IsCountryFlag(44));
    int countries = 0;
    // Each true adds 1. The total also catches a flag wrongly let in or shut out that the single
    // checks above do not name.
    for (int flag = 0; flag < kFlagCount; ++flag) countries += IsCountryFlag(flag);
    EXPECT_EQ(countries, 79);
}

TEST(FlagQuiz, EveryQuestionOffersFourDifferentCountriesOneOfThemRight) {
    FlagQuiz quiz(7);
    // No flag has the number -1, so the first round passes the check against repeating the
    // previous flag.
    int previous = -1;
    for (int round = 0; round < 500; ++round) {
        const QuizQuestion& q = quiz.Next();
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(IsCountryFlag(q.iFlag));
        EXPECT_NE(q.iFlag, previous);
        // A set drops duplicates, so its size equals the number of choices only if all of them
        // differ.
        const std::set<int> offered(q.choices.begin(), q.choices.end());
        EXPECT_EQ(offered.size(), size_t(kQuizChoices));
        for (int flag : q.choices) EXPECT_TRUE(IsCountryFlag(flag));
        // These two checks stop the test on a bad index, before it is used to read from the
        // choices.
        ASSERT_GE(q.iRight, 0);
        ASSERT_LT(q.iRight, kQuizChoices);
        EXPECT_EQ(q.choices[q.iRight], q.iFlag);
        previous = q.iFlag;
    }
}

TEST(FlagQuiz, EachQuestionCountsOnceInTheScore) {
    FlagQuiz quiz(3);
    EXPECT_EQ(quiz.ScoreText(), "Score: 0 of 0");
    // An answer before the first question is wrong by definition and must not raise the number of
    // questions asked.
    EXPECT_FALSE(quiz.Answer(0));  // no question yet
    EXPECT_EQ(quiz.Asked(), 0);
    const int right = quiz.Next().iRight;
    EXPECT_TRUE(quiz.Answer(right));
    EXPECT_TRUE(quiz.Answer(right));  // again: still right, not counted twice
    EXPECT_EQ(quiz.ScoreText(), "Score: 1 of 1");
    // The next choice after the right one is always a wrong one. The remainder brings the index
    // back to 0 when the right choice is the last.
    const int wrong = (quiz.Next().iRight + 1) % kQuizChoices;
    EXPECT_FALSE(quiz.Answer(wrong));
    // The question has already been answered, so this out-of-range choice is judged wrong without
    // being counted. The score is 1 of 2, not 1 of 3.
    EXPECT_FALSE(quiz.Answer(-1));
    EXPECT_EQ(quiz.ScoreText(), "Score: 1 of 2");
}

TEST(FlagQuiz, TheSameSeedAsksTheSameQuestions) {
    FlagQuiz one(42), two(42);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(one.Next().iFlag, two.Next().iFlag);
        // Current does not draw again. If it did, the two quizzes would skip questions.
        EXPECT_EQ(one.Current().choices, two.Current().choices);
    }
}

}  // namespace
