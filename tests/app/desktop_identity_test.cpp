// SPDX-License-Identifier: GPL-3.0-or-later
// How Moneta presents itself to the desktop: its icon drawn from the SVG at
// every size, and the AppStream metainfo with its screenshot of the main
// window, taken here (saved as the file the metainfo names, in the build's
// screenshots/ folder, for the project's pages).
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>

#include "app/icon/app_icon.h"
#include "tests/app/main_window_fixture.h"

namespace moneta_test {
namespace {

QByteArray SourceSvg() {
    QFile file(MONETA_ICON_SVG);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int OpaquePixels(const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) ++opaque;
    return opaque;
}

TEST(ApplicationIcon, HasAPictureOfEveryUsualSize) {
    const QIcon icon = moneta::ApplicationIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
}

TEST(ApplicationIcon, IsTheSvgDrawnOnATransparentGround) {
    const QImage image = moneta::RenderSvgIcon(SourceSvg(), 64);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the corner is not transparent";
    EXPECT_GT(OpaquePixels(image), 64 * 64 / 4) << "hardly anything was drawn";
}

TEST(ApplicationIcon, WhatIsNoSvgGivesNoPicture) {
    EXPECT_TRUE(moneta::RenderSvgIcon("not a picture", 32).isNull());
    EXPECT_TRUE(moneta::RenderSvgIcon(SourceSvg(), 0).isNull());
}

TEST_F(MainWindowTest, ScreenshotForTheMetainfo) {
    auto& w = start();
    type("100");
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    ASSERT_EQ(shot.size(), w.size());
    // The metainfo names the file the screenshot is published as.
    QFile metainfo(MONETA_METAINFO);
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch image = QRegularExpression("<image>[^<]*/([^/<]+\\.png)</image>")
                                              .match(QString(metainfo.readAll()));
    ASSERT_TRUE(image.hasMatch()) << "the metainfo has no screenshot";
    std::filesystem::create_directories(MONETA_SCREENSHOT_OUT);
    const QString saved = QStringLiteral(MONETA_SCREENSHOT_OUT "/") + image.captured(1);
    ASSERT_TRUE(shot.save(saved, "PNG"));
    EXPECT_EQ(QImage(saved).size(), w.size());
    // A window, not an empty frame: text and flags make many colours.
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20);
}

TEST(Metainfo, PassesAppstreamValidation) {
    const QString validator = QStandardPaths::findExecutable("appstreamcli");
    if (validator.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed";
    QProcess process;
    process.start(validator, {"validate", "--no-net", MONETA_METAINFO});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString()
                                     << process.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace moneta_test
