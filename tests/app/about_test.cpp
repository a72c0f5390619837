// SPDX-License-Identifier: GPL-3.0-or-later
// The about window and the system figures it shows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/about/frm_about.h"
#include "app/services/center_form.h"

namespace moneta {
namespace {

// Checks the about window on two levels: AboutInfoTexts as a plain function from figures and
// separators to lines of text, then frmAbout as a widget whose labels must show those same lines.
// The text tests pass fixed separators, while the window test compares with UserSeparators() and
// so holds under whatever characters the user has set. In NumberSeparators the decimal character
// comes first and the grouping character second.
const NumberSeparators kUs{'.', ','};

TEST(AboutInfo, ShowsTheResourceFiguresAndFreeMemory) {
    SystemFigures figures;
    figures.iUserFree = 93;
    figures.iGdiFree = 71;
    figures.qwFreeMemory = 3'000'000'000ull;  // above 2 GB: still a positive number of bytes
    const auto texts = AboutInfoTexts(figures, kUs);
    // The two percentages differ so that swapped lines would be noticed; the system line shows 71,
    // the lower of 93 and 71.
    EXPECT_EQ(texts[2], "Free System Resources: 71%");
    EXPECT_EQ(texts[3], "Free GDI: 71%");
    EXPECT_EQ(texts[4], "Free User: 93%");
    EXPECT_EQ(texts[5], "Free memory space: 3,000,000,000 bytes");
    EXPECT_TRUE(texts[0].contains("3.1"));
    EXPECT_FALSE(texts[1].isEmpty());
}

TEST(AboutInfo, FreeMemoryBeyondFourGigabytesIsShownInFull) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    // The amounts reach past the 32-bit limits: 2,147,483,648 would turn negative in a signed
    // 32-bit number and 4,294,967,296 would wrap to 0 in an unsigned one. 999 is too short for a
    // grouping character.
    const Case cases[] = {
        {999, "Free memory space: 999 bytes"},
        {2'147'483'648ull, "Free memory space: 2,147,483,648 bytes"},
        {4'294'967'296ull, "Free memory space: 4,294,967,296 bytes"},
        {17'179'869'184ull, "Free memory space: 17,179,869,184 bytes"},
    };
    for (const Case& c : cases) {
        SystemFigures figures;
        figures.qwFreeMemory = c.bytes;
        EXPECT_EQ(AboutInfoTexts(figures, kUs)[5], c.text);
    }
}

TEST(AboutInfo, UsesTheUsersGroupingCharacter) {
    SystemFigures figures;
    figures.qwFreeMemory = 1'234'567;
    EXPECT_EQ(AboutInfoTexts(figures, NumberSeparators{',', '.'})[5],
              "Free memory space: 1.234.567 bytes");
}

TEST(AboutWindow, HasItsCaptionTitleInformationAndButton) {
    SystemFigures figures;
    figures.iUserFree = 90;
    figures.iGdiFree = 95;
    figures.qwFreeMemory = 123'456'789;
    frmAbout about(figures);
    EXPECT_EQ(about.windowTitle(), "About Moneta");
    EXPECT_EQ(about.lblTitle()->text(), "Moneta World Currency Converter");
    EXPECT_EQ(about.cmdOK()->text(), "OK");
    const auto expected = AboutInfoTexts(figures, UserSeparators());
    for (int i = 0; i < kAboutInfoLines; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(about.lblinfo(i), nullptr);
        EXPECT_EQ(about.lblinfo(i)->text(), expected[i]);
        EXPECT_EQ(about.lblinfo(i)->objectName(), "lblinfo");
        EXPECT_EQ(about.lblinfo(i)->property("Index").toInt(), i);
    }
    EXPECT_EQ(about.pos(), CenteredPosition(about.screen()->geometry(), about.size()));
}

TEST(AboutWindow, OkCloses) {
    frmAbout about;
    about.show();
    ASSERT_TRUE(about.isVisible());
    about.cmdOK()->click();
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
    // The window was built without figures, so the amount is not known here and only the text
    // around it is compared.
    EXPECT_TRUE(about.lblinfo(5)->text().startsWith("Free memory space: "));
    EXPECT_TRUE(about.lblinfo(5)->text().endsWith(" bytes"));
}

}  // namespace
}  // namespace moneta
