// SPDX-License-Identifier: GPL-3.0-or-later
// The "Modem" box of the modem finder, with the real host behind the control:
// the search's steps are sends to another process that serve none of this
// program's own events, so the box must have been painted before they run. What
// the screen holds of the box is read back from its window (not drawn afresh)
// while the search's message is up, and must be the box with its text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/messagebox.h"
#include "tests/e2e_control/control_fixture.h"

namespace {

QWidget* ModemBox() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == "Modem") return window;
    return nullptr;
}

/// The share of pixels in which two pictures of one size agree (0 when they differ in size).
double Agreement(const QImage& a, const QImage& b) {
    if (a.isNull() || a.size() != b.size()) return 0;
    QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long same = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) same += x.pixel(col, row) == y.pixel(col, row);
    return double(same) / (double(x.width()) * x.height());
}

using FinderBoxWithHost = ControlWithHost;

TEST_F(FinderBoxWithHost, TheModemBoxIsOnScreenWithItsTextWhileTheSearchRuns) {
    auto modem = Modem({"--answer-speed", "14400"});
    MapPorts({modem->devicePath()});
    std::vector<std::string> shown;
    QImage onScreen, drawn;
    SetMessageBoxAnswerer([&](const std::string& text, const std::string& title, UINT) {
        shown.push_back(title + ": " + text);
        if (QWidget* box = ModemBox()) {
            onScreen = box->screen()->grabWindow(box->winId()).toImage();
            drawn = box->grab().toImage();
        }
        return IDOK;
    });
    TazuControl& control = Place();
    LogOnAnswer answer([&](QWidget* dialog) {
        Press(dialog, "&Find Modem");
        Press(dialog, "Cancel");
    });
    control.write("Login", int32_t(-1));
    SetMessageBoxAnswerer({});
    ASSERT_TRUE(answer.shown());
    ASSERT_EQ(shown, std::vector<std::string>{"Modem: A 14400 baud modem was found on port COM1."})
        << "the search did not run to its message";
    ASSERT_FALSE(drawn.isNull()) << "no Modem box while the message was up";
    EXPECT_FALSE(onScreen.isNull()) << "the Modem box was never painted";
    EXPECT_GT(Agreement(onScreen.scaled(drawn.size()), drawn), 0.99)
        << "what the screen shows is not the box with its text";
    if (const char* dir = std::getenv("MONETA_SCREENSHOT_DIR"))
        onScreen.save(QString::fromLocal8Bit(dir) + "/modem-box.png");
}

}  // namespace
