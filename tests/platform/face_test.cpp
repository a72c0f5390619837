// SPDX-License-Identifier: GPL-3.0-or-later
// Faces: widget events arrive at the window procedure as messages, and the face
// and its window live and die together.
#include "platform/gui/face.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>
#include <vector>

#include "platform/window.h"

namespace {

struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// Kept at namespace level because a window procedure is a plain function and cannot reach the
// fixture. Tests clear it just before the action whose messages they count.
std::vector<Seen> seen;
bool painterDuringPaint = false;
bool refuseClose = false;

// Each message is recorded before it is answered, so a refused WM_CLOSE is counted too. The 100
// added for WM_COMMAND makes the answer differ from the id, and returning 0 for WM_CLOSE keeps it
// from DefWindowProc, so the window stays.
LRESULT FaceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) painterDuringPaint = GetPaintPainter(hwnd) != nullptr;
    seen.push_back({msg, wParam, lParam});
    if (msg == WM_COMMAND) return 100 + wParam;
    if (msg == WM_CLOSE && refuseClose) return 0;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

std::vector<Seen> Only(UINT msg) {
    std::vector<Seen> found;
    for (const Seen& s : seen)
        if (s.msg == msg) found.push_back(s);
    return found;
}

// Qt holds back deleteLater until control returns to an event loop, and these tests run none, so
// the pending deletions are flushed by hand.
void RunDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every test starts with a shown window, its face attached and an empty message log; creating and
// showing the window happen before the log is cleared.
class Faces : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { RegisterClass("FaceWindow", FaceProc, 0); }
    void SetUp() override {
        refuseClose = false;
        painterDuringPaint = false;
        hwnd = CreateWindow("FaceWindow", "with a face");
        ASSERT_NE(hwnd, 0);
        face = new WindowFace(hwnd);
        ASSERT_EQ(GetFace(hwnd), face.data());
        ShowWindow(hwnd, SW_SHOWNORMAL);
        seen.clear();
    }
    void TearDown() override {
        // Some tests have already destroyed the window, so this also runs with a handle that is no
        // longer valid.
        DestroyWindow(hwnd);
        RunDeferredDeletes();
        EXPECT_TRUE(face.isNull()) << "the face outlived its window";
        // Does nothing when the expectation above holds, since the pointer is then null; it only
        // frees a face that was left over.
        delete face.data();
    }
    // sendEvent delivers at once, so the resulting messages are in the log when this returns.
    void Key(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(face, &press);
    }
    // The angle is in eighths of a degree, 120 for a usual notch. The pixel delta stays null, so
    // scrolling has to be worked out from the angle.
    void Wheel(QPoint angle) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(face, &wheel);
    }
    HWND hwnd = 0;
    // Turns null by itself when the widget is deleted, whoever deletes it; the teardown check
    // relies on that.
    QPointer<WindowFace> face;
};

TEST_F(Faces, ShowWindowShowsAndHidesTheFaceAndTitlesFollow) {
    EXPECT_TRUE(face->isVisible());
    EXPECT_EQ(face->windowTitle(), "with a face");
    SetWindowText(hwnd, "renamed");
    EXPECT_EQ(face->windowTitle(), "renamed");
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(face->isVisible());
}

TEST_F(Faces, ResizeSendsTheNewSize) {
    face->resize(120, 80);
    auto sizes = Only(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    // Width goes in the low word and height in the high one: 80 * 65536 + 120 = 5243000. Only the
    // last WM_SIZE counts, as a resize may send several.
    EXPECT_EQ(uint32_t(sizes.back().lParam), MAKELONG(120, 80));
}

TEST_F(Faces, PaintHandsThePainterToTheProcedureOnlyWhileItPaints) {
    face->resize(60, 40);
    QCoreApplication::processEvents();  // the face is exposed, and paints, once shown
    seen.clear();
    // repaint() paints before it returns, unlike update(), so the checks can follow directly.
    face->repaint();
    EXPECT_FALSE(Only(WM_PAINT).empty());
    EXPECT_TRUE(painterDuringPaint);
    EXPECT_EQ(GetPaintPainter(hwnd), nullptr);
}

TEST_F(Faces, KeysBecomeVirtualKeysAndCharacters) {
    struct Case {
        int key;
        QString text;
        WPARAM vk;
        std::vector<WPARAM> chars;
    };
    // The key code and the character differ: "a" gives key 0x41, the code of capital A, but the
    // character 0x61. Keys without text must send no WM_CHAR at all.
    const Case cases[] = {
        {Qt::Key_A, "a", 0x41, {'a'}},        {Qt::Key_7, "7", 0x37, {'7'}},
        {Qt::Key_Left, "", 0x25, {}},         {Qt::Key_F5, "", 0x74, {}},
        {Qt::Key_Return, "\r", 0x0D, {'\r'}}, {Qt::Key_Escape, QString(QChar(27)), 0x1B, {27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        seen.clear();
        Key(c.key, c.text);
        auto downs = Only(WM_KEYDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].wParam, c.vk);
        std::vector<WPARAM> chars;
        for (const Seen& s : Only(WM_CHAR)) chars.push_back(s.wParam);
        EXPECT_EQ(chars, c.chars);
    }
}

TEST_F(Faces, WheelScrollsOneLinePerNotchInItsDirection) {
    struct Case {
        QPoint angle;
        UINT msg;
        WPARAM code;
        size_t lines;
    };
    // 240 is two notches and so two messages, while -30 is a quarter notch and still gives one. A
    // positive angle means up, or left for the horizontal wheel, where SB_LINEUP has the same
    // value as SB_LINELEFT.
    const Case cases[] = {
        {{0, 240}, WM_VSCROLL, SB_LINEUP, 2},
        {{0, -120}, WM_VSCROLL, SB_LINEDOWN, 1},
        {{0, -30}, WM_VSCROLL, SB_LINEDOWN, 1},  // a fine wheel still moves a line
        {{120, 0}, WM_HSCROLL, SB_LINEUP, 1},
    };
    for (const Case& c : cases) {
        seen.clear();
        Wheel(c.angle);
        // Counts the whole log, not just scroll messages, so anything else sent by the wheel fails
        // the case.
        ASSERT_EQ(seen.size(), c.lines) << c.angle.x() << "," << c.angle.y();
        for (const Seen& s : seen) {
            EXPECT_EQ(s.msg, c.msg);
            EXPECT_EQ(s.wParam, c.code);
        }
    }
}

TEST_F(Faces, FocusEventsMoveThePlatformFocus) {
    // Starts from no focus, so that the WM_SETFOCUS counted below can only come from the event
    // sent here.
    SetFocus(0);
    seen.clear();
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(face, &in);
    EXPECT_EQ(GetFocus(), hwnd);
    ASSERT_EQ(Only(WM_SETFOCUS).size(), 1u);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(face, &out);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(Only(WM_KILLFOCUS).size(), 1u);
}

TEST_F(Faces, MenuCommandsAreSentWithTheirId) {
    // 142 is the procedure's own answer, 100 + 42, so the command must be sent synchronously and
    // its result passed back.
    EXPECT_EQ(face->SendCommand(42), 142);
    auto commands = Only(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, 42);
}

TEST_F(Faces, ClosingTheFaceAsksTheWindowFirst) {
    refuseClose = true;
    EXPECT_FALSE(face->close());
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_TRUE(face->isVisible());
    refuseClose = false;
    EXPECT_TRUE(face->close());
    // One WM_CLOSE for the refused attempt and one for the accepted; only the second leads to
    // WM_DESTROY.
    EXPECT_EQ(Only(WM_CLOSE).size(), 2u);
    EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Faces, DeletingTheFaceDestroysTheWindow) {
    delete face.data();
    EXPECT_FALSE(IsWindow(hwnd));
    // Window and face each take the other down, so exactly one WM_DESTROY shows that the two paths
    // do not repeat the work.
    EXPECT_EQ(Only(WM_DESTROY).size(), 1u);
}

TEST_F(Faces, OnlyOwnWindowsTakeAFace) {
    QWidget stray;
    EXPECT_FALSE(AttachFace(0, &stray));
    EXPECT_FALSE(AttachFace(HWND(0xFFF0), &stray));
    // A refused call must leave the face already attached in place, since teardown expects it to
    // go with the window.
    EXPECT_FALSE(AttachFace(hwnd, nullptr));
    EXPECT_EQ(GetFace(HWND(0xFFF0)), nullptr);
}

}  // namespace
