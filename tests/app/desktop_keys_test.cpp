// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a desktop user reaches for: the edit shortcuts in the amount box and
// the rate boxes, Escape as Cancel anywhere in the rate editor, and the keys
// and button that close the help window.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

#include "app/core/help_pages.h"
#include "app/help/frm_help.h"
#include "app/services/help_viewer.h"
#include "tests/app/rate_editor_fixture.h"

namespace moneta_test {
namespace {

/// One use of the edit shortcuts: what the box holds first, what the clipboard
/// holds, the keys (a letter after '^' is Ctrl with it), and what comes out.
struct ShortcutCase {
    const char* name;
    const char* before;
    const char* clipboard;
    const char* keys;
    const char* text;    ///< the box afterwards
    const char* copied;  ///< the clipboard afterwards
};

// Two rows show the filter at work. Pasting "1a2.3.4 " gives 12.34: the letter, the second point
// and the space are dropped. Pasting "2.5" after "1.5" gives 1.525, as the box already has its
// point.
const ShortcutCase kShortcutCases[] = {
    {"select_all_then_type_replaces", "123", "", "^a5", "5", ""},
    {"copy_keeps_the_text", "123", "", "^a^c", "123", "123"},
    {"cut_empties_the_box", "123", "", "^a^x", "", "123"},
    {"paste_brings_the_amount", "", "45.5", "^v", "45.5", "45.5"},
    {"paste_is_filtered_as_typing_is", "", "1a2.3.4 ", "^v", "12.34", "1a2.3.4 "},
    {"paste_keeps_one_decimal_point", "1.5", "2.5", "^v", "1.525", "2.5"},
    {"undo_takes_back_the_last_edit", "12", "", "^a9^z", "12", ""},
    {"undo_takes_back_a_paste", "12", "7", "^v^z", "12", "7"},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const ShortcutCase& c, std::ostream* out) {
    *out << c.name;
}

/// Presses keys in box: plain characters typed, "^x" Ctrl+x.
void PressKeys(QWidget* box, const QString& keys) {
    // Counts by index because a Ctrl pair uses up two characters; a '^' at the very end has no
    // partner and is typed as it is.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i] == QLatin1Char('^') && i + 1 < keys.size()) {
            const char letter = keys[++i].toUpper().toLatin1();
            // Qt's key codes for A to Z are consecutive, so 'v' becomes Key_A + 21, which is
            // Key_V. This holds for letters only.
            QTest::keyClick(box, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier);
        } else {
            QTest::keyClicks(box, keys.mid(i, 1));
        }
    }
}

// The bool picks the box and the second value the case, so the eight cases run against both boxes,
// sixteen tests in all.
class EditShortcutsTest : public RateEditorTest,
                          public ::testing::WithParamInterface<std::tuple<bool, ShortcutCase>> {
  protected:
    /// The amount box, or the rate editor's box of Japanese Yen.
    QLineEdit* box() {
        if (!std::get<0>(GetParam())) return window->txtInput();
        if (!editor) openEditor();
        return editor->txtRateInput(8);
    }
};

TEST_P(EditShortcutsTest, WorkAsOnTheDesktop) {
    const ShortcutCase& c = std::get<1>(GetParam());
    QLineEdit* edit = box();
    // QLineEdit::setText() clears the undo history, so ^z can go back to this text but not past
    // it.
    edit->setText(QString::fromLatin1(c.before));
    edit->setFocus();
    // Puts the cursor behind the text with nothing selected, so that keys without ^a append: "12"
    // and then 9 gives "129".
    edit->end(false);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
    PressKeys(edit, QString::fromLatin1(c.keys));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(c.copied));
}

INSTANTIATE_TEST_SUITE_P(Boxes, EditShortcutsTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kShortcutCases)),
                         [](const auto& info) {
                             // The prefix keeps test names unique, since each case name occurs
                             // once for each box.
                             return std::string(std::get<0>(info.param) ? "rate_box_"
                                                                        : "amount_box_") +
                                    std::get<1>(info.param).name;
                         });

// Pasting must start the conversion just as typing does: 100 at 107.01 gives 10,701.
TEST_F(RateEditorTest, PastedAmountIsConverted) {
    window->txtInput()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("100"));
    QTest::keyClick(window->txtInput(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(output(8), "10,701.  ");
}

TEST_F(RateEditorTest, PastedRateIsTheSlotsRate) {
    openEditor();
    moneta::RateBox* yen = editor->txtRateInput(8);
    yen->setFocus();
    // With the old rate selected the paste replaces it; otherwise the new digits would be added to
    // 107.01.
    yen->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("120.5"));
    QTest::keyClick(yen, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(yen->text(), "120.5");
    EXPECT_DOUBLE_EQ(Book()[8].Rate, 120.5);
}

// A refused paste must leave no trace: after the one message, both the box and the table are back
// at 107.01.
TEST_F(RateEditorTest, PastedRateOverTheLimitIsRefusedWithTheLimitMessage) {
    openEditor();
    moneta::RateBox* yen = editor->txtRateInput(8);
    yen->setFocus();
    yen->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("60000"));
    QTest::keyClick(yen, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Rate Limits");
    EXPECT_EQ(yen->text(), "107.01");
    EXPECT_DOUBLE_EQ(Book()[8].Rate, 107.01);
}

// Escape is Cancel wherever the focus is: the typed rates are given up.
class EscapeInTheEditorTest : public RateEditorTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(EscapeInTheEditorTest, CancelsTheEditor) {
    openEditor();
    typeRate(8, QStringLiteral("150"));
    // The typed rate is already in the table while the editor is open. Without this check, the
    // 107.01 expected after Escape would not prove that anything was undone.
    ASSERT_DOUBLE_EQ(Book()[8].Rate, 150);
    const std::string where = GetParam();
    QWidget* target = editor->txtRateInput(8);
    // The relative currency's box is tried separately, found through the slot number in the table.
    if (where == "relative_box") target = editor->txtRateInput(Book().relative);
    if (where == "button") target = editor->cmdHelp();
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(Book()[8].Rate, 107.01) << "the table is read back";
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Focus, EscapeInTheEditorTest,
                         ::testing::Values("rate_box", "relative_box", "button"),
                         [](const auto& info) { return std::string(info.param); });

// In the main window Escape has nothing to cancel, so it must neither clear the amount nor close
// the window.
TEST_F(MainWindowTest, EscapeInTheAmountBoxKeepsTheAmount) {
    start();
    type("12");
    QTest::keyClick(window->txtInput(), Qt::Key_Escape);
    EXPECT_EQ(window->txtInput()->text(), "12");
    EXPECT_TRUE(window->isVisible());
}

/// How the help window is closed.
struct CloseCase {
    const char* name;
    std::function<void(moneta::frmHelp&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class HelpCloseTest : public ::testing::TestWithParam<CloseCase> {
  protected:
    // The help window does not belong to the fixture, so one left open by a failed test is closed
    // here before the next case runs.
    void TearDown() override {
        if (moneta::frmHelp* help = moneta::frmHelp::Existing()) help->close();
    }
};

TEST_P(HelpCloseTest, ClosesTheWindow) {
    moneta::ShowHelpTopic(nullptr, moneta::kHelpOptions);
    // A QPointer turns null when its object is deleted, so the check at the end is valid whether
    // closing deletes the window or only hides it.
    QPointer<moneta::frmHelp> help = moneta::frmHelp::Existing();
    ASSERT_FALSE(help.isNull());
    // Keyboard shortcuts reach only the active window, so keys such as Ctrl+W could be lost if
    // sent earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(help.data()));
    GetParam().close(*help);
    // Carries out a pending deleteLater() now, since no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(help.isNull() || !help->isVisible());
}

const CloseCase kCloseCases[] = {
    {"close_button", [](moneta::frmHelp& h) { QTest::mouseClick(h.cmdClose(), Qt::LeftButton); }},
    {"escape_in_the_page",
     [](moneta::frmHelp& h) { QTest::keyClick(h.browser(), Qt::Key_Escape); }},
    {"escape_in_the_search_box",
     [](moneta::frmHelp& h) {
         // Brings up the search box before typing into it. The typed text makes sure that Escape
         // closes the window even when the box is not empty.
         h.ShowSearch();
         QTest::keyClicks(h.txtSearch(), QStringLiteral("rate"));
         QTest::keyClick(h.txtSearch(), Qt::Key_Escape);
     }},
    {"ctrl_w",
     [](moneta::frmHelp& h) { QTest::keyClick(h.browser(), Qt::Key_W, Qt::ControlModifier); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, HelpCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpCloseButton, ReadsClose) {
    moneta::ShowHelpTopic(nullptr, moneta::kHelpOptions);
    moneta::frmHelp* help = moneta::frmHelp::Existing();
    ASSERT_NE(help, nullptr);
    // The & marks l as the access key, so the button reads "Close" and answers to Alt+L.
    EXPECT_EQ(help->cmdClose()->text(), "C&lose");
    EXPECT_TRUE(help->cmdClose()->isVisible());
    help->close();
}

}  // namespace
}  // namespace moneta_test
