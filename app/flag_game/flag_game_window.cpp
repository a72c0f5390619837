// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/flag_game/flag_game_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/flag_regions.h"
#include "app/flags/flag_pictures.h"
#include "app/widgets/control_names.h"

namespace moneta {
namespace {

// Runs a multiple-choice quiz in one widget: quiz_ holds the question and the score, and the
// labels and buttons are filled from it. The constructor builds the controls and draws the first
// question. A click on a choice goes to OnChoice, which records the answer and locks the choices
// until the next button moves the quiz on and ShowQuestion opens them again.
constexpr int kFlagScale = 4;

QString Country(int flag) {
    return QString::fromStdString(FlagButtonCaption(flag));
}

}  // namespace

FlagGameWindow::FlagGameWindow(uint32_t seed, QWidget* parent)
    : QWidget(parent),
      quiz_(seed),
      flag_(Named(new QLabel(this), "imgFlag")),
      next_(Named(new QPushButton(QStringLiteral("&Next Flag"), this), "cmdNext")),
      verdict_(Named(new QLabel(this), "lblVerdict")),
      score_(Named(new QLabel(this), "lblScore")) {
    setObjectName(QStringLiteral("FlagGame"));
    setWindowTitle(QStringLiteral("Moneta Flag Game"));
    flag_->setAlignment(Qt::AlignCenter);
    // Room for the enlarged picture and a margin: 32 x 22 times 4 is 128 x 88, so the label is at
    // least 144 x 104.
    flag_->setMinimumSize(FlagPictureSize() * kFlagScale + QSize(16, 16));
    verdict_->setAlignment(Qt::AlignCenter);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);

    auto* grid = new QGridLayout;
    for (int i = 0; i < kQuizChoices; ++i) {
        choices_[i] = Indexed(new QPushButton(this), "cmdChoice", i);
        choices_[i]->setMinimumWidth(170);
        connect(choices_[i], &QPushButton::clicked, this, [this, i] { OnChoice(i); });
        // Two to a row: choices 0 and 1 on top, 2 and 3 below.
        grid->addWidget(choices_[i], i / 2, i % 2);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(score_, 1);
    bottom->addWidget(next_);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(QStringLiteral("Which country's flag is this?"), this));
    column->addWidget(flag_, 1);
    column->addLayout(grid);
    column->addWidget(verdict_);
    column->addLayout(bottom);
    connect(next_, &QPushButton::clicked, this, [this] {
        quiz_.Next();
        ShowQuestion();
    });
    // The quiz moves on first, since ShowQuestion only draws what Current() returns.
    quiz_.Next();
    ShowQuestion();
}

void FlagGameWindow::ShowQuestion() {
    const QuizQuestion& question = quiz_.Current();
    flag_->setPixmap(FlagPicture(question.iFlag, kFlagScale, devicePixelRatioF()));
    for (int i = 0; i < kQuizChoices; ++i) {
        choices_[i]->setText(Country(question.choices[i]));
        choices_[i]->setEnabled(true);
    }
    verdict_->setText(QString());
    score_->setText(QString::fromStdString(quiz_.ScoreText()));
    next_->setEnabled(false);
}

void FlagGameWindow::OnChoice(int i) {
    const QuizQuestion& question = quiz_.Current();
    const bool right = quiz_.Answer(i);
    verdict_->setText(
        right ? QStringLiteral("Right!")
              : QStringLiteral("No, that is the flag of %1.").arg(Country(question.iFlag)));
    // One answer per question: a second click must not reach Answer.
    for (QPushButton* choice : choices_) choice->setEnabled(false);
    score_->setText(QString::fromStdString(quiz_.ScoreText()));
    next_->setEnabled(true);
    // Only after enabling, as a disabled button cannot take the focus.
    next_->setFocus();
}

}  // namespace moneta
