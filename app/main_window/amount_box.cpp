#include "app/main_window/amount_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

namespace moneta {

AmountKey JudgeAmountKey(int key, const QString& typed, bool control, const QString& current,
                         QChar decimal) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return AmountKey::kNextControl;
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        // Delete types nothing, although X11 hands it over with the text DEL (0x7f).
        case Qt::Key_Delete:
            return AmountKey::kPass;
        default:
            break;
    }
    if (control)
        return typed.isEmpty() && key >= Qt::Key_Escape ? AmountKey::kPass : AmountKey::kRefuse;
    if (typed.isEmpty()) return AmountKey::kPass;  // moves the caret or deletes, types nothing
    if (typed.size() != 1) return AmountKey::kRefuse;
    const QChar c = typed.front();
    if (c >= '0' && c <= '9') return AmountKey::kPass;
    if (c == decimal) return current.contains(decimal) ? AmountKey::kRefuse : AmountKey::kPass;
    return AmountKey::kRefuse;
}

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {}

void AmountBox::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    switch (JudgeAmountKey(event->key(), event->text(), control, text(), decimal_)) {
        case AmountKey::kPass:
            QLineEdit::keyPressEvent(event);
            return;
        case AmountKey::kRefuse:
            event->accept();
            return;
        case AmountKey::kNextControl:
            event->accept();
            focusNextChild();
            return;
    }
}

void AmountBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click places the caret after the focus arrives; select once it has.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
}

}  // namespace moneta
