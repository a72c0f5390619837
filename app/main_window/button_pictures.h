// The pictures on the main window's buttons, drawn by the program.
#pragma once

#include <QPixmap>

namespace moneta {

/// The exit button's door, closed (door1) and opening (door2, while the button is held).
QPixmap DoorPicture(bool open);
/// A telephone for the online update.
QPixmap UpdatePicture();
/// Two flags with a turning arrow for changing a currency.
QPixmap ChangeCurrencyPicture();
/// A small rate table for the rate editor.
QPixmap RatesPicture();
/// A pocket calculator.
QPixmap CalculatorPicture();

}  // namespace moneta
