// SPDX-License-Identifier: GPL-3.0-or-later
// The bevelled panel and the spin button.
#include <gtest/gtest.h>

#include <QToolButton>

#include "app/widgets/panel_3d.h"
#include "app/widgets/spin_button.h"

namespace moneta {
namespace {

TEST(SpinButton, EachArrowRaisesItsOwnSignal) {
    SpinButton spin;
    int ups = 0, downs = 0;
    QObject::connect(&spin, &SpinButton::spinUp, [&] { ++ups; });
    QObject::connect(&spin, &SpinButton::spinDown, [&] { ++downs; });
    // The counts differ on purpose: two clicks up and one down give 2 and 1, so arrows wired to
    // each other's signal would be caught.
    spin.upArrow()->click();
    spin.upArrow()->click();
    spin.downArrow()->click();
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(spin.upArrow()->autoRepeat());
    EXPECT_EQ(spin.upArrow()->focusPolicy(), Qt::NoFocus);
}

TEST(Panel3D, TheMarkStandsOutAndCanBeTakenAway) {
    Panel3D panel(QStringLiteral("US Dollars"));
    // Taken before any marking, because it serves twice: the marked colour must differ from it,
    // and the unmarked one must return to it exactly.
    const QColor plainBackground = panel.palette().color(QPalette::Window);
    EXPECT_FALSE(panel.marked());
    EXPECT_FALSE(panel.font().bold());
    EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);

    // The property is set by name through Qt's meta-object. A name the class does not declare,
    // even one differing in case, would only create a dynamic property and leave marked() false.
    panel.setProperty("Marked", true);
    EXPECT_TRUE(panel.marked());
    EXPECT_TRUE(panel.font().bold());
    EXPECT_EQ(panel.frameShadow(), QFrame::Raised);
    EXPECT_NE(panel.palette().color(QPalette::Window), plainBackground);

    panel.setMarked(false);
    EXPECT_FALSE(panel.font().bold());
    EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);
    EXPECT_EQ(panel.palette().color(QPalette::Window), plainBackground);
    EXPECT_EQ(panel.text(), "US Dollars");
}

}  // namespace
}  // namespace moneta
