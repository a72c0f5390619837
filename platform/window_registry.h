// SPDX-License-Identifier: GPL-3.0-or-later
// Internal: the windows of this process and their records.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "platform/types.h"

class QPainter;

namespace plat {

/// Everything this process knows about one of its windows.
struct WindowRecord {
    HWND hwnd = 0;
    HWND parent = 0;
    WNDPROC proc = nullptr;
    std::string title;
    std::vector<intptr_t> extra;
    bool visible = false;
    bool destroying = false;
    QPointer<QObject> face;  // a widget of the GUI library; the core only hands it back
    const QObject* faceIdentity = nullptr;  // compared only, never dereferenced
    QMetaObject::Connection faceDestroyed;
    QPainter* painter = nullptr;
};

/// What the core asks of a window's face. The GUI library installs its actions
/// when it gives a window its first face; without one no window has a face.
struct FaceActions {
    void (*show)(QObject* face, int nCmdShow);
    void (*retire)(QObject* face);  ///< hide now, delete later
    void (*setTitle)(QObject* face, const std::string& title);
    void (*takeFocus)(QObject* face);
    void (*activate)(QObject* face);  ///< raise and activate a visible face
};
// The GUI part of the platform, a library of its own, installs its face actions,
// finds its windows and moves the focus through these (MoveFocus below too).
#pragma GCC visibility push(default)
/// Installs the face actions (the GUI library does); null removes them.
void SetFaceActions(const FaceActions* actions);

/// The record of an own window, nullptr for any other handle.
WindowRecord* FindOwnWindow(HWND hwnd);
#pragma GCC visibility pop
/// Calls the procedure of an own window; 0 when hwnd is not one.
LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// ShowWindow for an own window; FALSE (nothing done) for any other handle.
BOOL ShowOwnWindow(HWND hwnd, int nCmdShow);
/// Gives focus to hwnd without moving Qt's focus (the face already has it), or
/// takes it away (hwnd 0), sending WM_SETFOCUS / WM_KILLFOCUS.
#pragma GCC visibility push(default)
void MoveFocus(HWND hwnd);
#pragma GCC visibility pop

}  // namespace plat
