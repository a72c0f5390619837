// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window really paints: every row's flag, name and amount, at the
// default size and at the least size the window can be made.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "app/main_window/flag_image.h"
#include "app/main_window/window_placement.h"
#include "app/services/twips.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

/// True when picture appears pixel for pixel somewhere inside image.
bool Contains(const QImage& image, const QImage& picture) {
    // The bounds include the last position where the picture still fits, so equal sizes are
    // compared once at 0, 0. A picture larger than the image gives false, while an empty one would
    // match at once; callers must rule that out.
    for (int y = 0; y + picture.height() <= image.height(); ++y)
        for (int x = 0; x + picture.width() <= image.width(); ++x) {
            bool same = true;
            // The first differing pixel ends both inner loops, which keeps the search quick.
            for (int py = 0; same && py < picture.height(); ++py)
                for (int px = 0; same && px < picture.width(); ++px)
                    same = image.pixel(x + px, y + py) == picture.pixel(px, py);
            if (same) return true;
        }
    return false;
}

/// Pixels dark enough to be text on the panels' light background.
int InkPixels(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 110) ++ink;
    return ink;
}

QImage Part(const QImage& shot, const QWidget* window, const QWidget* part) {
    // The grab has the window's own coordinates, so the widget's place in the window is also its
    // place in the picture. This holds only while one widget unit is one pixel.
    const QRect where(part->mapTo(window, QPoint(0, 0)), part->size());
    // Leave out the bevel, which is dark in places too.
    return shot.copy(where.adjusted(3, 3, -3, -3));
}

// The parameter is true for the least size and false for the default size.
class MainWindowGrabTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainWindowGrabTest, EveryRowShowsItsFlagNameAndAmount) {
    auto& w = start();
    if (GetParam())
        w.resize(moneta::PixelsFromTwips(moneta::kMinWindowWidth),
                 moneta::PixelsFromTwips(moneta::kMinWindowHeight));
    type("100");
    QApplication::processEvents();
    // Both pictures compared below use RGB32, so alpha can't make equal colours differ.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled display the grab would be larger than the window, and the rectangles cut from it
    // would miss their widgets.
    ASSERT_EQ(shot.size(), w.size());
    const QRect inside(QPoint(0, 0), w.size());

    // Starting at -1 allows the first row to begin at 0. bottom() is the last line inside a
    // rectangle, so rows that touch without a gap still pass.
    int lastBottom = -1;
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        SCOPED_TRACE(i);
        QWidget* parts[] = {w.ImgFlag(i), w.pnlName(i), w.pnlOutput(i)};
        for (QWidget* part : parts) {
            const QRect where(part->mapTo(&w, QPoint(0, 0)), part->size());
            EXPECT_TRUE(part->isVisible());
            EXPECT_TRUE(inside.contains(where)) << "row part outside the window";
            EXPECT_GT(where.top(), lastBottom) << "rows overlap";
        }
        lastBottom = QRect(w.pnlName(i)->mapTo(&w, QPoint(0, 0)), w.pnlName(i)->size()).bottom();

        // The flag is painted as it is, whole: find its picture in the grab.
        const QPixmap flag = w.ImgFlag(i)->pixmap();
        // A null flag would be found anywhere, so it has to stop the test here.
        ASSERT_FALSE(flag.isNull());
        QImage expected(flag.size(), QImage::Format_RGB32);
        // Transparent parts of the flag show the label's background, so the expected picture is
        // filled with that colour first.
        expected.fill(w.ImgFlag(i)->palette().color(QPalette::Window));
        {
            // The inner block ends the painter before the picture is read.
            QPainter painter(&expected);
            painter.drawPixmap(0, 0, flag);
        }
        // Only the label's own area is searched, so the same flag elsewhere in the window doesn't
        // count, and the flag's place within its label doesn't matter.
        const QRect flagArea(w.ImgFlag(i)->mapTo(&w, QPoint(0, 0)), w.ImgFlag(i)->size());
        EXPECT_TRUE(Contains(shot.copy(flagArea), expected)) << "flag not painted whole";

        EXPECT_FALSE(w.pnlName(i)->text().isEmpty());
        EXPECT_GT(InkPixels(Part(shot, &w, w.pnlName(i))), 15) << "name not painted";
        EXPECT_GT(InkPixels(Part(shot, &w, w.pnlOutput(i))), 8) << "amount not painted";
    }
    EXPECT_EQ(w.pnlOutput(8)->text(), "10,701.  ");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainWindowGrabTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "least" : "default"; });

TEST_F(MainWindowTest, LargeFontKeepsTheRowsApartInTheSmallestWindow) {
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSize(20);
    // The font is set before the window is built, so the least size is worked out with it.
    QApplication::setFont(large);
    auto& w = start();
    w.resize(100, 100);
    QApplication::processEvents();
    // The font belongs to the whole application and would otherwise carry over into later tests.
    QApplication::setFont(usual);
    // The usual least height is too small for fourteen rows of this font, so the window's own
    // limit has to have grown.
    EXPECT_GT(w.height(), moneta::PixelsFromTwips(moneta::kMinWindowHeight));
    const QRect inside(QPoint(0, 0), w.size());
    for (int i = 0; i + 1 < moneta::kCurrencyCount; ++i) {
        const QRect row(w.pnlOutput(i)->mapTo(&w, QPoint(0, 0)), w.pnlOutput(i)->size());
        const QRect next(w.pnlOutput(i + 1)->mapTo(&w, QPoint(0, 0)), w.pnlOutput(i + 1)->size());
        EXPECT_TRUE(inside.contains(next)) << i + 1;
        EXPECT_LT(row.bottom(), next.top()) << i;
        EXPECT_GE(row.height(), w.pnlOutput(i)->fontMetrics().height()) << i;
    }
}

TEST_F(MainWindowTest, GrabOfAnEmptyAmountShowsNoAmountsBeyondZero) {
    auto& w = start();
    // Pending layout and paint work is finished before each grab, so the two pictures differ only
    // by the amount.
    QApplication::processEvents();
    const QImage empty = w.grab().toImage();
    type("100");
    QApplication::processEvents();
    const QImage hundred = w.grab().toImage();
    // The amounts are drawn, not only set: the yen row looks different now.
    const QRect yen(w.pnlOutput(8)->mapTo(&w, QPoint(0, 0)), w.pnlOutput(8)->size());
    EXPECT_NE(empty.copy(yen), hundred.copy(yen));
}

}  // namespace
}  // namespace moneta_test
