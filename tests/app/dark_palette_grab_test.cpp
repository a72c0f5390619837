// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a dark palette: the result panels take the palette's
// colours, their text reads on them, and the base row stands out. With
// MONETA_SCREENSHOT_DIR set the grab is saved there too.
#include <QDir>
#include <QImage>
#include <QPalette>

#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

// Grabs the main window under a dark palette and judges the result panels by their pixels.
// Background() finds a panel's ground colour, and LightInk() counts pixels far lighter than it, so
// text is tested as contrast and not by its letters. The test runs twice, with the palette set
// before the window starts or while it is open. The palette belongs to the whole application, so
// TearDown() puts the former one back.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(50, 50, 54));
    dark.setColor(QPalette::Text, QColor(235, 235, 235));
    dark.setColor(QPalette::Button, QColor(55, 55, 60));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

/// The most common colour of the panel's inside, leaving out its bevel: its background.
QColor Background(const QImage& shot, const QWidget* window, const QWidget* panel) {
    // The image shows the whole window, so the panel's place is mapped to window coordinates. A
    // panel at (10, 20) of 100 x 18 gives a 94 x 12 area starting at (13, 23).
    const QRect inside =
        QRect(panel->mapTo(window, QPoint(0, 0)), panel->size()).adjusted(3, 3, -3, -3);
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shot.pixel(x, y)];
    // No pixel of an RGB32 image has the value 0, because its alpha reads as 255. The count for 0
    // is therefore 0 and the first colour met replaces it.
    QRgb most = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > counts.value(most)) most = it.key();
    return QColor(most);
}

/// Pixels of the panel that are much lighter than its background: its text.
int LightInk(const QImage& shot, const QWidget* window, const QWidget* panel,
             const QColor& ground) {
    const QRect inside =
        QRect(panel->mapTo(window, QPoint(0, 0)), panel->size()).adjusted(3, 3, -3, -3);
    // Lightness runs from 0 to 255: on a ground of 55 only pixels above 155 count, and on a ground
    // of 155 or more none can.
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (QColor(shot.pixel(x, y)).lightness() > ground.lightness() + 100) ++ink;
    return ink;
}

class DarkPaletteTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void TearDown() override {
        QApplication::setPalette(usual_);
        MainWindowTest::TearDown();
    }
    // Read when the fixture is built, before the test body sets the dark palette.
    const QPalette usual_ = QApplication::palette();
};

TEST_P(DarkPaletteTest, PanelsFollowThePaletteAndTheBaseRowStandsOut) {
    const bool changedWhileOpen = GetParam();
    if (!changedWhileOpen) QApplication::setPalette(DarkPalette());
    auto& w = start();
    if (changedWhileOpen) QApplication::setPalette(DarkPalette());
    type("100");
    // Lets pending palette and layout events take effect before the window is grabbed.
    QApplication::processEvents();
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (const QByteArray dir = qgetenv("MONETA_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/frmMoneta-dark.png"));
    }

    const int base = w.MarkedRow();
    ASSERT_EQ(base, moneta::kUsDollarSlot);
    const QColor plain = Background(shot, &w, w.pnlOutput(0));
    const QColor marked = Background(shot, &w, w.pnlOutput(base));
    EXPECT_LT(plain.lightness(), 110) << "the panels stayed light";
    EXPECT_LT(marked.lightness(), 130) << "the base row stayed light";
    // Adds the differences in blue and red. Were the rows drawn in plain Highlight and Base, that
    // would be 186 + 12 = 198, far above 30.
    EXPECT_GT(std::abs(marked.blue() - plain.blue()) + std::abs(marked.red() - plain.red()), 30)
        << "the base row does not stand out";
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        SCOPED_TRACE(i);
        for (QWidget* panel :
             {static_cast<QWidget*>(w.pnlName(i)), static_cast<QWidget*>(w.pnlOutput(i))}) {
            // Measured for each panel, since the base row has a different ground from the others.
            const QColor ground = Background(shot, &w, panel);
            EXPECT_GT(LightInk(shot, &w, panel, ground), 8) << "text does not read on the panel";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(When, DarkPaletteTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "changed_while_open" : "at_start";
});

}  // namespace
}  // namespace moneta_test
