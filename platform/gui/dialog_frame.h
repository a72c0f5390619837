// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of a modal dialog: what the window manager is asked to put around it.
//
// A modal dialog (and every message box) waits for an answer; minimising or
// maximising it only hides the question. So its frame carries the close button
// alone, it keeps the size its contents need, and it is at least as wide as its
// title needs, so that the window manager never cuts the title short.
#pragma once

#include <QString>

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

class QDialog;
class QWidget;

/// Asks for a frame with a title and a close button only, and fixes the
/// dialog's size when it is first shown: the size its contents need, widened
/// to show the whole title (TitleWidth). Call before the dialog is shown; a
/// dialog whose title changes before it is shown is measured by the new title.
void FrameModalDialog(QDialog* dialog);

/// The least width of a window of title: the title in the desktop's title-bar
/// font, with room for the window's icon and close button beside it.
int TitleWidth(const QWidget* window, const QString& title);

#pragma GCC visibility pop
