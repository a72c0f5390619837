// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt face of the host window: a main window with the host's menu, the
// terminal area and its two scroll bars.
//
// The terminal area is a platform face: its paint, size, focus, key and wheel
// events become messages to the window procedure. The menu's commands and the
// scroll bars' actions become WM_COMMAND, WM_VSCROLL and WM_HSCROLL; closing the
// main window from the window manager is the system menu's close command
// (WM_SYSCOMMAND SC_CLOSE). The window procedure draws, scrolls, moves the caret
// and grays menu items through the calls below; each does nothing for a window
// without this face (a host running without widgets).
#pragma once

#include <QRect>
#include <QSize>

#include "platform/types.h"

class QPainter;
class QWidget;

/// Gives the host window its face, when the program has widgets. The menu is
/// menu 300 with the accelerators of table 200. Returns the top-level widget,
/// nullptr without a widget application.
QWidget* CreateTTYFace(HWND hWnd);
/// The top-level widget and the terminal area of a host window, or nullptr.
QWidget* TTYFrameOf(HWND hWnd);
QWidget* TTYViewOf(HWND hWnd);

/// Valid while the window procedure handles WM_PAINT from its face: the painter
/// and the area to repaint. Both empty elsewhere.
QPainter* TTYPaintPainter(HWND hWnd);
QRect TTYPaintRect(HWND hWnd);
/// Size of the terminal area (the client area), empty without a face.
QSize TTYClientSize(HWND hWnd);

/// Marks an area (null: everything) for repainting. Erasing is implied: every
/// paint starts from the background.
void InvalidateTTYRect(HWND hWnd, const QRect* area);
/// Repaints what is marked, now.
void UpdateTTYWindow(HWND hWnd);
/// Scrolls the contents of the terminal area by dx, dy pixels.
void ScrollTTYWindow(HWND hWnd, int dx, int dy);

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
/// A scroll bar's range (a range of 0..0 hides it) and position; steps for the
/// bar's own line and page buttons.
void SetTTYScrollRange(HWND hWnd, int bar, int maxPos, int lineStep, int pageStep);
void SetTTYScrollPos(HWND hWnd, int bar, int pos);
int GetTTYScrollPos(HWND hWnd, int bar);
int GetTTYScrollMax(HWND hWnd, int bar);

/// The caret: one per window, drawn as an inverted block.
void CreateTTYCaret(HWND hWnd, int width, int height);
void DestroyTTYCaret(HWND hWnd);
void ShowTTYCaret(HWND hWnd, bool shown);
void SetTTYCaretPos(HWND hWnd, int x, int y);
/// Whether the caret exists and is shown, and where (for tests).
bool TTYCaretShown(HWND hWnd);
QRect TTYCaretRect(HWND hWnd);

/// Enables or grays a menu command; whether it is enabled (false when unknown).
void EnableTTYMenuItem(HWND hWnd, WPARAM id, bool enabled);
bool IsTTYMenuItemEnabled(HWND hWnd, WPARAM id);
