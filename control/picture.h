// SPDX-License-Identifier: GPL-3.0-or-later
// The control's pictures, drawn by the library itself.
#pragma once

#include <QPixmap>

namespace tazuv {

/// The 28 by 28 picture of the control window: a raised grey button face with a
/// white letter i on a dark blue disc.
const QPixmap& ControlPicture();
/// The same picture scaled to size by size, for the dialogs' icon.
QPixmap ControlIcon(int size);

}  // namespace tazuv
