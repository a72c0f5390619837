// SPDX-License-Identifier: GPL-3.0-or-later
// Changing the main window's slots: editing one through the flag chooser,
// swapping two rows, and the row menu's copy and properties.
#pragma once

#include <QWidget>

#include "app/core/currency_book.h"

namespace moneta {

class frmMoneta;

/// Edit slot k: slot 13 shows the US Dollar message; the relative currency
/// offers to change the relative currency instead (Yes opens frmChangeRelative
/// modally, and the rows show the result); any other slot opens the
/// flag chooser, and afterwards the rows and menu show the slot as it is.
void EditSlot(frmMoneta& window, int k);
/// "Change &Currency": asks which slot in frmChangeCurrency, then edits it.
void ChooseSlotToEdit(frmMoneta& window);
/// A row's flag (s) dropped on another row's flag (t): swaps the two slots.
void SwapRows(frmMoneta& window, int s, int t);
/// "&Copy Value to Clipboard" for row slot.
void CopyRowValue(frmMoneta& window, int slot);
/// "P&roperties" for row slot.
void ShowRowProperties(const CurrencyBook& book, int slot);

}  // namespace moneta
