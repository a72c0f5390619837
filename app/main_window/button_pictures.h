// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures on the main window's buttons, drawn by the program.
//
// Each picture is a drawing on a 32 by 32 square, not a bitmap: an icon paints
// it afresh at whatever size and pixel density it is asked for, so it stays
// sharp on a high-resolution screen.
#pragma once

#include <QIcon>
#include <QSize>

namespace moneta {

/// The exit button's door, closed (door1) and opening (door2, while the button is held).
QIcon DoorPicture(bool open);
/// A telephone for the online update.
QIcon UpdatePicture();
/// Two flags with a turning arrow for changing a currency.
QIcon ChangeCurrencyPicture();
/// A small rate table for the rate editor.
QIcon RatesPicture();
/// A pocket calculator.
QIcon CalculatorPicture();
/// A cross in a circle, for emptying the amount.
QIcon ClearPicture();

/// The size the pictures are drawn for.
QSize ButtonPictureSize();

}  // namespace moneta
