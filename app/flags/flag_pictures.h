// SPDX-License-Identifier: GPL-3.0-or-later
// The flag pictures, one per row of the built-in currency list (0 to 85).
//
// Countries show their flag from the system's flag set (famfamfam, 16 x 11,
// drawn twice as large, in the screen's own pixels: on a high-density screen
// each source pixel becomes a sharp block of whole pixels); rows without a country (the user's own
// currency, the commodities, the blank entry) and US Dollars' fixed slot have pictures of their
// own. A picture that cannot be read from the flag set is drawn as a plain card with the country
// code, so a missing package never leaves a hole.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <string>

#include "app/core/currency_book.h"

namespace moneta {

/// The size every flag picture has.
QSize FlagPictureSize();

/// True for the flag indexes 0 to 85.
bool IsFlagIndex(int flag);

/// The file name (without ".png") of flag's country picture in the flag set;
/// "" for the rows that have no country, and for indexes outside 0 to 85.
std::string FlagCountryCode(int flag);

/// The folder of the flag set.
std::string FlagDirectory();

/// The picture of flag index flag; the blank entry's picture for indexes outside 0 to 85.
/// Made for the pixel density of the screen (its device pixel ratio).
QPixmap FlagPicture(int flag);
/// The same, magnify times the usual size, for a screen of device pixel ratio dpr.
QPixmap FlagPicture(int flag, int magnify, qreal dpr);

/// source (a picture of the flag set) at device pixels: repeated a whole number
/// of times without smoothing, and only the rest of the way smoothed.
QImage ScaleFlagImage(const QImage& source, QSize device);

/// The picture of US Dollars, which the table's fixed slot 13 always shows.
QPixmap UsDollarFlagPicture();

/// The picture a slot of the table shows: US Dollars' for slot 13, else its flag's.
QPixmap SlotFlagPicture(const CurrencyBook& book, int slot);

}  // namespace moneta
