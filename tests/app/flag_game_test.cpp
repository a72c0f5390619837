// SPDX-License-Identifier: GPL-3.0-or-later
// The flag game's window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QtTest>

#include "app/core/external_programs.h"
#include "app/core/flag_regions.h"
#include "app/core/message_service.h"
#include "app/flag_game/flag_game_window.h"
#include "app/run_menu/run_programs.h"
#include "platform/window.h"

namespace {

using moneta::FlagGameWindow;

TEST(FlagGame, ARightAnswerScoresAndNextAsksAnother) {
    FlagGameWindow game(11);
    // A copy is taken because Next replaces the current question, and the old flag is still needed
    // for comparison afterwards.
    const moneta::QuizQuestion first = game.Quiz().Current();
    for (int i = 0; i < moneta::kQuizChoices; ++i)
        EXPECT_EQ(game.cmdChoice(i)->text().toStdString(),
                  moneta::FlagButtonCaption(first.choices[i]));
    EXPECT_FALSE(game.imgFlag()->pixmap().isNull());
    EXPECT_FALSE(game.cmdNext()->isEnabled());
    // iRight is a position among the choices, while iFlag is the flag itself; only the first can
    // pick a button.
    game.cmdChoice(first.iRight)->click();
    EXPECT_EQ(game.lblVerdict()->text(), "Right!");
    EXPECT_EQ(game.lblScore()->text(), "Score: 1 of 1");
    // Answering locks the choices, so one question cannot be scored twice; Next unlocks them.
    EXPECT_FALSE(game.cmdChoice(0)->isEnabled());
    // click() does nothing on a disabled button, so going on would only produce misleading
    // failures below.
    ASSERT_TRUE(game.cmdNext()->isEnabled());
    game.cmdNext()->click();
    EXPECT_NE(game.Quiz().Current().iFlag, first.iFlag);
    EXPECT_TRUE(game.lblVerdict()->text().isEmpty());
    EXPECT_TRUE(game.cmdChoice(0)->isEnabled());
}

TEST(FlagGame, AWrongAnswerNamesTheRightCountry) {
    FlagGameWindow game(5);
    const moneta::QuizQuestion q = game.Quiz().Current();
    // Stepping one on with wrap-around gives a wrong choice that is still in range: from the last
    // position it goes to 0.
    game.cmdChoice((q.iRight + 1) % moneta::kQuizChoices)->click();
    EXPECT_EQ(game.lblVerdict()->text().toStdString(),
              "No, that is the flag of " + moneta::FlagButtonCaption(q.iFlag) + ".");
    EXPECT_EQ(game.lblScore()->text(), "Score: 0 of 1");
}

TEST(FlagGame, TheRunMenuStartsTheRealGameAndItEndsWithItsWindow) {
    ASSERT_TRUE(moneta::FlagGameInstalled());
    std::vector<std::string> messages;
    // Messages are collected and answered with 1, so a failed start is reported by the test
    // instead of waiting in a box.
    moneta::SetMessageService([&](const std::string& text, const std::string&, unsigned) {
        messages.push_back(text);
        return 1;
    });
    const HWND before = GetActiveWindow();
    // The game reports its window when it is up; the start waits for that.
    EXPECT_TRUE(moneta::RunProgramEntry(moneta::RunEntry::kFlagGame, "unused.ini"));
    // The service holds a reference to the local vector, so it is removed before the test can end.
    moneta::SetMessageService({});
    EXPECT_TRUE(messages.empty()) << messages.front();
    const HWND game = GetActiveWindow();
    ASSERT_NE(game, 0);
    ASSERT_NE(game, before);
    EXPECT_TRUE(IsWindowVisible(game));
    SendMessage(game, WM_CLOSE, 0, 0);
    // The window may outlast the close message, so it is polled for up to five seconds while
    // events keep running.
    EXPECT_TRUE(QTest::qWaitFor([game] { return !IsWindow(game); }, 5000));
}

}  // namespace
