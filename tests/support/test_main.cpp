// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: a Qt application (offscreen unless a platform
// is chosen) and a private session and Windows directory for the whole run, so
// test programs running side by side never see each other's windows or files.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tests/support/temp_session.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TempSession session;  // sets TAZU_SESSION_DIR and TAZU_WINDIR for this run
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
