// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome window shown while the main window loads.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QScreen>

#include "app/services/center_form.h"
#include "app/services/twips.h"
#include "app/welcome/frm_welcome.h"
#include "app/widgets/panel_3d.h"

namespace moneta {
namespace {

TEST(WelcomeWindow, ShowsNameAndVersionOnPanelsAndNoButtons) {
    frmWelcome welcome;
    EXPECT_EQ(welcome.NamePanel()->text(), "Moneta");
    EXPECT_EQ(welcome.VersionPanel()->text(), "Version 3.1");
    // The search goes down through all descendants, so a button nested inside one of the panels
    // would fail this too.
    EXPECT_TRUE(welcome.findChildren<QAbstractButton*>().isEmpty());
}

TEST(WelcomeWindow, PanelsAreTwentyTwipsLargerThanTheirContents) {
    frmWelcome welcome;
    const int slack = PixelsFromTwips(20);
    // A slack of zero would let the size check below pass for panels with no margin at all, so the
    // conversion must first give at least one pixel.
    ASSERT_GT(slack, 0);
    for (Panel3D* panel : {welcome.NamePanel(), welcome.VersionPanel()}) {
        SCOPED_TRACE(panel->text().toStdString());
        EXPECT_EQ(panel->size(), panel->sizeHint() + QSize(slack, slack));
    }
}

TEST(WelcomeWindow, IsShownCentredWithoutWaitingForTheUser) {
    frmWelcome welcome;
    welcome.ShowAndPaint();  // returns at once: the window is not modal
    EXPECT_TRUE(welcome.isVisible());
    EXPECT_FALSE(welcome.isModal());
    // Both sides use the frame rectangle, title bar included. Mixing it with the bare client size
    // would put the expected corner off by the decorations.
    EXPECT_EQ(welcome.frameGeometry().topLeft(),
              CenteredPosition(welcome.screen()->geometry(), welcome.frameGeometry().size()));
    welcome.close();
    EXPECT_FALSE(welcome.isVisible());
}

}  // namespace
}  // namespace moneta
