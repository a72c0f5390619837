// SPDX-License-Identifier: GPL-3.0-or-later
// Qt faces of platform windows: widget events become messages to the window.
#include "platform/gui/face.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <utility>

#include "platform/window.h"
#include "platform/window_registry.h"

using plat::FindOwnWindow;
using plat::WindowRecord;

namespace {

constexpr WPARAM SIZE_RESTORED = 0;
// Wheel travel that counts as one line; wheelEvent divides by it, rounds down and still sends at
// least one line.
constexpr int kWheelNotch = 120;

struct VirtualKey {
    int qtKey;
    WPARAM vk;
};

// Keys whose old virtual key is not their character's code.
constexpr VirtualKey kVirtualKeys[] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},      {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
};

// Yields 0 for a key without an old code; keyPressEvent then sends no WM_KEYDOWN, though the key's
// text still goes out as WM_CHAR.
WPARAM OldVirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return WPARAM(qtKey);  // Qt uses the same codes for these
    // Both numberings run on without gaps, so the offset carries over: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return WPARAM(0x70 + (qtKey - Qt::Key_F1));
    for (const VirtualKey& key : kVirtualKeys)
        if (key.qtKey == qtKey) return key.vk;
    return 0;
}

QWidget* AsFace(QObject* face) {
    return static_cast<QWidget*>(face);  // only AttachFace stores faces, all of them widgets
}

void ShowFace(QObject* object, int nCmdShow) {
    QWidget* face = AsFace(object);
    switch (nCmdShow) {
        case SW_HIDE:
            face->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            face->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            face->showMaximized();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            face->showNormal();
            break;
        default:
            // Any other command makes the face visible without asking for a normal, minimised or
            // maximised state.
            face->show();
            break;
    }
}

// Hides at once but leaves deletion to the event loop, because the face may be in the middle of
// one of its own events, such as closeEvent while WM_CLOSE is being handled.
void RetireFace(QObject* object) {
    AsFace(object)->hide();
    object->deleteLater();
}

void SetFaceTitle(QObject* object, const std::string& title) {
    AsFace(object)->setWindowTitle(QString::fromStdString(title));
}

void FocusFace(QObject* object) {
    AsFace(object)->setFocus(Qt::OtherFocusReason);
}

void ActivateFace(QObject* object) {
    QWidget* face = AsFace(object);
    // Activation never makes a hidden face appear; that is left to ShowFace.
    if (!face->isVisible()) return;
    face->raise();
    face->activateWindow();
}

// Filled by position, so the order here must follow the members of plat::FaceActions.
constexpr plat::FaceActions kFaceActions = {ShowFace, RetireFace, SetFaceTitle, FocusFace,
                                            ActivateFace};

}  // namespace

BOOL AttachFace(HWND hwnd, QWidget* face) {
    WindowRecord* window = FindOwnWindow(hwnd);
    if (!window || !face) return FALSE;
    plat::SetFaceActions(&kFaceActions);
    // Attaching the same face again must not connect a second destroyed handler.
    if (window->face.data() == static_cast<QObject*>(face)) return TRUE;
    // The face being replaced may live on; without this its later destruction would still run the
    // old handler. It is neither hidden nor deleted here.
    QObject::disconnect(window->faceDestroyed);
    window->face = face;
    // Kept only for comparison: the destroyed handler uses it to tell whether the window still
    // belongs to the face that is going.
    window->faceIdentity = face;
    // Destroying the face destroys the window, unless the window let go of it first.
    window->faceDestroyed = QObject::connect(face, &QObject::destroyed, [hwnd, face] {
        // Looked up again by handle, since the record may be gone by the time the face dies.
        WindowRecord* owner = FindOwnWindow(hwnd);
        if (!owner || owner->faceIdentity != face) return;
        // The dying face is forgotten before DestroyWindow runs, so the record no longer leads to
        // a widget that is already being destroyed.
        owner->face.clear();
        owner->faceIdentity = nullptr;
        DestroyWindow(hwnd);
    });
    // Catches up with a title and a visible state the window was given before it had a face; an
    // empty title leaves the widget's own.
    if (!window->title.empty()) face->setWindowTitle(QString::fromStdString(window->title));
    if (window->visible) face->show();
    return TRUE;
}

QWidget* GetFace(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    return window && window->face ? AsFace(window->face.data()) : nullptr;
}

QPainter* GetPaintPainter(HWND hwnd) {
    WindowRecord* window = FindOwnWindow(hwnd);
    return window ? window->painter : nullptr;
}

// The strong focus policy is needed because a plain QWidget takes no focus and so would get no
// keys. A second face for the same window does not replace the first, yet its events still go to
// that window.
WindowFace::WindowFace(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setFocusPolicy(Qt::StrongFocus);
    WindowRecord* window = FindOwnWindow(hwnd);
    if (window && !window->face) AttachFace(hwnd, this);
}

LRESULT WindowFace::SendCommand(WPARAM id) {
    return SendMessage(hwnd_, WM_COMMAND, id, 0);
}

void WindowFace::paintEvent(QPaintEvent*) {
    WindowRecord* window = FindOwnWindow(hwnd_);
    if (!window) return;
    QPainter painter(this);
    // The painter lives only for this call. The previous one is put back afterwards, so a paint
    // nested in another leaves the outer painter in place.
    QPainter* outer = std::exchange(window->painter, &painter);
    SendMessage(hwnd_, WM_PAINT, 0, 0);
    // The procedure may have destroyed the window during WM_PAINT, so the earlier record pointer
    // must not be used here.
    if (WindowRecord* still = FindOwnWindow(hwnd_)) still->painter = outer;
}

void WindowFace::resizeEvent(QResizeEvent* event) {
    QSize size = event->size();
    // Width goes in the low word and height in the high word: 640 by 480 becomes 0x01E00280. Every
    // resize is reported as SIZE_RESTORED, a maximised face included.
    SendMessage(hwnd_, WM_SIZE, SIZE_RESTORED,
                LPARAM(MAKELONG(WORD(size.width()), WORD(size.height()))));
}

void WindowFace::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // When the platform already counts this window as focused, the event only confirms it and must
    // not move the focus again.
    if (FindOwnWindow(hwnd_) && GetFocus() != hwnd_) plat::MoveFocus(hwnd_);
}

void WindowFace::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // If the platform's focus has already passed to another window, this late event must not clear
    // it.
    if (GetFocus() == hwnd_) plat::MoveFocus(0);
}

void WindowFace::keyPressEvent(QKeyEvent* event) {
    if (!FindOwnWindow(hwnd_)) return QWidget::keyPressEvent(event);
    // The key goes first, then its text: an unshifted A sends 0x41 as WM_KEYDOWN and 0x61 as
    // WM_CHAR.
    if (WPARAM vk = OldVirtualKey(event->key())) SendMessage(hwnd_, WM_KEYDOWN, vk, 0);
    for (QChar c : event->text()) {
        // Checked before each character, because handling the key or an earlier character may
        // destroy the window. Characters are UTF-16 units, so one beyond 16 bits arrives as two
        // messages.
        if (!FindOwnWindow(hwnd_)) break;
        SendMessage(hwnd_, WM_CHAR, WPARAM(c.unicode()), 0);
    }
}

void WindowFace::wheelEvent(QWheelEvent* event) {
    QPoint delta = event->angleDelta();
    bool vertical = delta.y() != 0;
    int amount = vertical ? delta.y() : delta.x();
    if (amount == 0) return;
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    WPARAM code = amount > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A delta of -240 sends SB_LINEDOWN twice; a fine step of 40 would divide to 0 and is raised
    // to one line.
    int notches = std::max(1, std::abs(amount) / kWheelNotch);
    for (int i = 0; i < notches && FindOwnWindow(hwnd_); ++i) SendMessage(hwnd_, msg, code, 0);
    event->accept();
}

void WindowFace::closeEvent(QCloseEvent* event) {
    if (FindOwnWindow(hwnd_)) SendMessage(hwnd_, WM_CLOSE, 0, 0);
    // Asked anew after WM_CLOSE: a window that still exists has declined to close. A face whose
    // window was already gone closes without any message.
    if (FindOwnWindow(hwnd_)) {
        event->ignore();
    } else {
        event->accept();
    }
}
