// Internal: the windows of this process and their records.
#pragma once

#include <QPointer>
#include <QWidget>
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
    QPointer<QWidget> face;
    const QObject* faceIdentity = nullptr;  // compared only, never dereferenced
    QMetaObject::Connection faceDestroyed;
    QPainter* painter = nullptr;
};

/// The record of an own window, nullptr for any other handle.
WindowRecord* FindOwnWindow(HWND hwnd);
/// Calls the procedure of an own window; 0 when hwnd is not one.
LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// ShowWindow for an own window; FALSE (nothing done) for any other handle.
BOOL ShowOwnWindow(HWND hwnd, int nCmdShow);
/// Gives focus to hwnd without moving Qt's focus (the face already has it), or
/// takes it away (hwnd 0), sending WM_SETFOCUS / WM_KILLFOCUS.
void MoveFocus(HWND hwnd);

}  // namespace plat
