// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/change_currency/currency_editing.h"

#include <QLabel>

#include "app/cflag/frm_cflag.h"
#include "app/change_currency/frm_change_currency.h"
#include "app/core/custom_currency.h"
#include "app/core/message_service.h"
#include "app/core/options.h"
#include "app/main_window/frm_moneta.h"
#include "app/relative/frm_change_relative.h"
#include "app/services/clipboard.h"
#include "app/services/modal_dialog.h"
#include "app/tooltip/help_tip_timer.h"
#include "app/widgets/panel_3d.h"
#include "platform/messagebox.h"

namespace moneta {
namespace {

// Carries out the main window's commands on its currency rows: editing, swapping, copying a value
// and showing properties. Functions from the core decide what is allowed and change the book; the
// code here turns their answers into messages, dialogs and refreshes of the window. Slot numbers
// from outside are checked before use, and one that is out of range is ignored without a message.
void ShowUsDollarFixed() {
    ShowMessage(kUsDollarFixedMessage, kAppTitle, MB_ICONEXCLAMATION);
}

}  // namespace

void EditSlot(frmMoneta& window, int k) {
    if (!IsSlotIndex(k)) return;
    // The relative currency is read from the settings file on each call, so a change made since
    // the last edit counts.
    switch (DecideEditSlot(k, StoredRelativeCurrency(window.Book().file))) {
        case EditSlotStep::kUsDollar:
            ShowUsDollarFixed();
            return;
        case EditSlotStep::kRelative:
            window.EditWhichCurrency()->setText(QString::number(k));
            // No and Cancel have the same effect: nothing is opened.
            if (ShowMessage(kRelativeSlotQuestion, kAppTitle, MB_YESNOCANCEL | MB_ICONSTOP) ==
                IDYES)
                RunModalDialog<frmChangeRelative>(window.Book(), &window);
            return;
        case EditSlotStep::kChoose:
            break;
    }
    window.EditWhichCurrency()->setText(QString::number(k));
    // The callbacks hold the window by reference, which works because the modal dialog ends before
    // this function returns.
    SlotViews views{[&window] { window.RefreshSlots(); }, [&window] { window.Recalculate(); }};
    RunModalDialog<frmCFlag>(window.Book(), k, window.HelpTipTimer()->tipsEnabled(), views,
                             &window);
    // This runs after Cancel too, so the rows match the book however the dialog was closed.
    window.RefreshSlots();
}

void ChooseSlotToEdit(frmMoneta& window) {
    WaitCursor hourglass;
    frmChangeCurrency chooser(window.Book(), window.HelpTipTimer()->tipsEnabled(), &window);
    // The wait cursor covers only the building of the chooser; it must be gone before exec, which
    // waits for the user.
    hourglass.Restore();
    if (chooser.exec() != QDialog::Accepted) return;
    EditSlot(window, chooser.SelectedSlot());
}

void SwapRows(frmMoneta& window, int s, int t) {
    switch (SwapSlots(window.Book(), s, t)) {
        case SwapResult::kNothing:
            return;
        case SwapResult::kUsDollar:
            ShowUsDollarFixed();
            return;
        case SwapResult::kSwapped:
            // The rows are redrawn first, so that the base row is marked among the slots in their
            // new order.
            window.RefreshSlots();
            window.SelectBaseCurrency(window.Book().base);  // marks the row and recalculates
            return;
    }
}

void CopyRowValue(frmMoneta& window, int slot) {
    if (!IsSlotIndex(slot)) return;
    // The value is taken as the row displays it, formatting included, and the same trimmed text
    // goes to the clipboard and into the message.
    const std::string value = TrimBlanks(window.pnlOutput(slot)->text().toStdString());
    SetClipboardText(value);
    ShowMessage(CopyValueMessage(value), kAppTitle, MB_ICONINFORMATION);
}

void ShowRowProperties(const CurrencyBook& book, int slot) {
    if (!IsSlotIndex(slot)) return;
    ShowMessage(PropertiesText(book, slot), kPropertiesTitle, MB_ICONINFORMATION);
}

}  // namespace moneta
