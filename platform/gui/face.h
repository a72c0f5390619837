// SPDX-License-Identifier: GPL-3.0-or-later
// A Qt face for a platform window: a widget whose events become messages to the
// window's procedure (paint, size, focus, keys, characters, scrolling, menu
// commands, close). ShowWindow on the window shows or hides its face.
#pragma once

#include <QWidget>

#include "platform/types.h"

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

class QPainter;

/// Gives hwnd (an own window) a face. The face is owned by the caller's widget
/// tree or by the window: it is deleted when the window is destroyed, and
/// destroying the face destroys the window. Returns FALSE for a foreign window.
BOOL AttachFace(HWND hwnd, QWidget* face);
/// The face of an own window, or nullptr.
QWidget* GetFace(HWND hwnd);
/// Valid only while the window procedure handles WM_PAINT from its face: the
/// painter on the face. nullptr elsewhere.
QPainter* GetPaintPainter(HWND hwnd);

/// A plain widget that forwards its events to a window procedure:
/// paintEvent -> WM_PAINT, resizeEvent -> WM_SIZE (lParam MAKELONG(w, h)),
/// focusIn/Out -> WM_SETFOCUS/WM_KILLFOCUS, keyPress -> WM_KEYDOWN (wParam: the
/// old virtual key) and WM_CHAR for text, wheel -> WM_VSCROLL, closeEvent -> WM_CLOSE
/// (the close is accepted only if the window no longer exists afterwards).
/// Menu actions call SendCommand(id) -> WM_COMMAND.
class WindowFace : public QWidget {
    Q_OBJECT
  public:
    explicit WindowFace(HWND hwnd, QWidget* parent = nullptr);
    HWND hwnd() const { return hwnd_; }
    /// Sends WM_COMMAND with wParam id to the window.
    LRESULT SendCommand(WPARAM id);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    HWND hwnd_;
};

#pragma GCC visibility pop
