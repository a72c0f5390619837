// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures on a high-density screen: the flags are the flag set's pixels
// repeated a whole number of times (sharp blocks, not blurred ones), and the
// button pictures are drawn at the screen's own pixels. The window test runs
// once more at QT_SCALE_FACTOR=2 (see CMakeLists.txt).
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include "app/core/builtin_currencies.h"
#include "app/flags/flag_pictures.h"
#include "app/main_window/button_pictures.h"
#include "app/main_window/flag_image.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

QImage FlagSet(const char* code) {
    return QImage(QString::fromStdString(moneta::FlagDirectory() + "/" + code + ".png"))
        .convertToFormat(QImage::Format_ARGB32);
}

/// Where picture (scaled from source by block pixels a source pixel) differs from
/// the block it should be, as "x,y"; empty when every block is whole.
QString FirstBlurredPixel(const QImage& picture, const QImage& source, int block) {
    const QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != source.pixel(x / block, y / block))
                return QStringLiteral("%1,%2").arg(x).arg(y);
    return {};
}

struct DensityCase {
    const char* name;
    qreal dpr;
    QSize device;
    int block;  ///< source pixels repeated this often, 0 where the size is no whole multiple
};

void PrintTo(const DensityCase& c, std::ostream* out) {
    *out << c.name;
}

const DensityCase kDensities[] = {
    {"usual", 1.0, QSize(32, 22), 2},
    {"one_and_a_half", 1.5, QSize(48, 33), 3},
    {"double", 2.0, QSize(64, 44), 4},
    {"triple", 3.0, QSize(96, 66), 6},
    {"one_and_a_quarter", 1.25, QSize(40, 28), 0},
};

class FlagDensityTest : public ::testing::TestWithParam<DensityCase> {};

TEST_P(FlagDensityTest, CountryFlagsAreWholeBlocksOfTheFlagSet) {
    const DensityCase& c = GetParam();
    for (int flag : {77, 76, 2}) {  // British Pounds, Japanese Yen, Australian Dollars
        SCOPED_TRACE(flag);
        const QPixmap picture = moneta::FlagPicture(flag, 1, c.dpr);
        EXPECT_EQ(picture.size(), c.device);
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), c.dpr);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), (QSizeF(c.device) / c.dpr).toSize());
        if (c.block == 0) continue;
        const QImage source = FlagSet(moneta::FlagCountryCode(flag).c_str());
        EXPECT_EQ(FirstBlurredPixel(picture.toImage(), source, c.block), QString());
    }
}

TEST_P(FlagDensityTest, OwnPicturesAreDrawnAtTheScreensPixels) {
    const DensityCase& c = GetParam();
    for (int flag : {moneta::kUserDefinedFlag, 40, moneta::kBlankFlag}) {
        SCOPED_TRACE(flag);
        const QPixmap picture = moneta::FlagPicture(flag, 1, c.dpr);
        EXPECT_EQ(picture.size(), c.device);
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), c.dpr);
    }
}

INSTANTIATE_TEST_SUITE_P(Densities, FlagDensityTest, ::testing::ValuesIn(kDensities),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlagPictures, LargerPicturesAreWholeBlocksToo) {
    const QPixmap picture = moneta::FlagPicture(77, 3, 2.0);
    EXPECT_EQ(picture.size(), QSize(192, 132));
    EXPECT_EQ(FirstBlurredPixel(picture.toImage(), FlagSet("gb"), 12), QString());
}

TEST(ButtonPictures, AreDrawnAtTheScreensPixelsNotScaledUp) {
    const std::pair<const char*, QIcon> pictures[] = {
        {"door", moneta::DoorPicture(false)}, {"door open", moneta::DoorPicture(true)},
        {"update", moneta::UpdatePicture()},  {"change", moneta::ChangeCurrencyPicture()},
        {"rates", moneta::RatesPicture()},    {"calculator", moneta::CalculatorPicture()},
        {"clear", moneta::ClearPicture()},
    };
    for (const auto& [name, icon] : pictures) {
        SCOPED_TRACE(name);
        const QPixmap sharp = icon.pixmap(moneta::ButtonPictureSize(), 2.0);
        EXPECT_EQ(sharp.size(), moneta::ButtonPictureSize() * 2);
        EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
        // The same drawing as at twice the size on a usual screen: drawn, not enlarged.
        const QImage direct = icon.pixmap(moneta::ButtonPictureSize() * 2, 1.0).toImage();
        QImage drawn = sharp.toImage();
        drawn.setDevicePixelRatio(1.0);
        EXPECT_EQ(drawn.convertToFormat(QImage::Format_ARGB32),
                  direct.convertToFormat(QImage::Format_ARGB32));
        // And not the usual picture with its pixels doubled.
        const QImage usual = icon.pixmap(moneta::ButtonPictureSize(), 1.0).toImage();
        const QImage doubled =
            usual.scaled(usual.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(drawn.convertToFormat(QImage::Format_ARGB32),
                  doubled.convertToFormat(QImage::Format_ARGB32));
    }
}

// The main window as the screen shows it: the grab, at the screen's density,
// holds each row's flag as whole blocks of the flag set.
TEST_F(MainWindowTest, RowFlagsArePaintedAsWholeBlocksAtTheScreensDensity) {
    createDefaultIni();
    auto& w = start();
    QApplication::processEvents();
    const qreal dpr = w.devicePixelRatioF();
    const QPixmap grab = w.grab();
    EXPECT_DOUBLE_EQ(grab.devicePixelRatio(), dpr);
    const QImage shot = grab.toImage();
    if (const QByteArray dir = qgetenv("MONETA_SCREENSHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/frmMoneta-x%1.png").arg(dpr));
    const double block = 2 * dpr;
    if (block != std::floor(block)) GTEST_SKIP() << "no whole multiple at " << dpr;
    for (int slot : {1, 8}) {
        SCOPED_TRACE(slot);
        moneta::FlagImage* flag = w.ImgFlag(slot);
        EXPECT_DOUBLE_EQ(flag->pixmap().devicePixelRatio(), dpr);
        const QImage source = FlagSet(moneta::FlagCountryCode(w.Book()[slot].Flag).c_str());
        EXPECT_EQ(FirstBlurredPixel(flag->pixmap().toImage(), source, int(block)), QString());
        // Painted pixel for pixel, not scaled again: the picture is found whole
        // inside its label in the grab's device pixels.
        QImage own = flag->pixmap().toImage();
        own.setDevicePixelRatio(1.0);
        QImage picture(own.size(), QImage::Format_RGB32);
        picture.fill(flag->palette().color(QPalette::Window));
        {
            QPainter painter(&picture);
            painter.drawImage(0, 0, own);
        }
        const QRect label(flag->mapTo(&w, QPoint(0, 0)) * dpr, flag->size() * dpr);
        const QImage area = shot.copy(label).convertToFormat(QImage::Format_RGB32);
        bool found = false;
        for (int y = 0; !found && y + picture.height() <= area.height(); ++y)
            for (int x = 0; !found && x + picture.width() <= area.width(); ++x)
                found = area.copy(x, y, picture.width(), picture.height()) == picture;
        EXPECT_TRUE(found) << "the flag is not painted as its picture";
    }
}

}  // namespace
}  // namespace moneta_test
