// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn by the program itself for rows without a country flag.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace moneta {

/// The user's own currency: a white card with a gold coin and a question mark.
QPixmap DrawUserDefinedFlag(const QSize& size);
/// Oil: a black drop on sky blue.
QPixmap DrawOilFlag(const QSize& size);
/// Soybean: three green beans on a pale field.
QPixmap DrawSoybeanFlag(const QSize& size);
/// Steel: a grey girder on slate.
QPixmap DrawSteelFlag(const QSize& size);
/// Sugar: white cubes on blue.
QPixmap DrawSugarFlag(const QSize& size);
/// The blank entry: an empty light card.
QPixmap DrawBlankFlag(const QSize& size);
/// A country whose picture could not be read: a grey card with its code.
QPixmap DrawMissingFlag(const QSize& size, const QString& code);

}  // namespace moneta
