// SPDX-License-Identifier: GPL-3.0-or-later
// How a message box lays out a text whose lines carry tabs.
//
// The old texts line up names and numbers with TABs, as a fixed-pitch screen
// would show them; in a proportional font those columns come out ragged. Each
// block of lines that carry TABs is laid out as a table instead (a run of
// TABs is one step to the next column), the other lines as they are.
#pragma once

#include <QString>

// What this header declares is the library's interface, seen by every module
// of the process; everything else of the library stays inside it.
#pragma GCC visibility push(default)

/// text (line breaks as "\n") as rich text with its tabbed lines in columns,
/// every character of it shown as given (nothing in it is read as markup);
/// empty when text holds no TAB, so it is shown as plain text.
QString TabbedTextHtml(const QString& text);

#pragma GCC visibility pop
