// SPDX-License-Identifier: GPL-3.0-or-later
// The control's log-on dialog as a user finds it: the visible window titled
// "Log on", and its buttons by their texts.
#pragma once

class QString;
class QWidget;

/// The visible top-level window titled "Log on", or null.
QWidget* LogOnDialog();
/// Presses the dialog's button with this text; false when it has none.
bool Press(QWidget* dialog, const QString& text);
