// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window/amount_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QValidator>

namespace moneta {

// Decides what key presses and inserted text may put into the amount box. A key press goes through
// IsEditShortcut, then JudgeAmountKey, whose verdict keyPressEvent carries out. The edits that
// follow meet AmountFilter, which compares the new text with accepted_ and passes the inserted
// middle to FilterAmountText. The box updates accepted_ on textChanged, so during validation of an
// edit it still holds the text from before.
AmountKey JudgeAmountKey(int key, const QString& typed, bool control, const QString& current,
                         QChar decimal) {
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return AmountKey::kNextControl;
        case Qt::Key_Escape:
            return AmountKey::kWindow;
        case Qt::Key_Backspace:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        // Delete types nothing, although X11 hands it over with the text DEL (0x7f).
        case Qt::Key_Delete:
            return AmountKey::kPass;
        default:
            break;
    }
    // Qt numbers its non-character keys from Key_Escape upwards. Ctrl+Left has no text and a code
    // in that range, so it passes; Ctrl+B has a code below it and is refused whether or not it
    // brings text.
    if (control)
        return typed.isEmpty() && key >= Qt::Key_Escape ? AmountKey::kPass : AmountKey::kRefuse;
    if (typed.isEmpty()) return AmountKey::kPass;  // moves the caret or deletes, types nothing
    if (typed.size() != 1) return AmountKey::kRefuse;
    const QChar c = typed.front();
    if (c >= '0' && c <= '9') return AmountKey::kPass;
    if (c == decimal) return current.contains(decimal) ? AmountKey::kRefuse : AmountKey::kPass;
    return AmountKey::kRefuse;
}

bool IsEditShortcut(const QKeyEvent* event) {
    for (QKeySequence::StandardKey shortcut :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo}) {
        if (event->matches(shortcut)) return true;
    }
    return false;
}

// Goes from left to right, so the first separator wins: "1.2.3" put into an empty box leaves
// "1.23", but "123" when the rest of the text already holds a separator.
QString FilterAmountText(const QString& inserted, const QString& current, QChar decimal) {
    QString kept;
    bool hasDecimal = current.contains(decimal);
    for (const QChar c : inserted) {
        if (c >= '0' && c <= '9') {
            kept += c;
        } else if (c == decimal && !hasDecimal) {
            kept += c;
            hasDecimal = true;
        }
    }
    return kept;
}

// Every edit of the box passes here, typed, pasted, dropped or put in by an
// input method: what it inserts is filtered, what it keeps stays.
class AmountFilter : public QValidator {
  public:
    explicit AmountFilter(AmountBox* box) : QValidator(box), box_(box) {}

    // Finds the edit by trimming the start and end that the old and new text share. For "12.5"
    // turned into "12x3.5" the head is "12", the tail ".5" and the insertion "x3"; the filter
    // keeps "3", so the text becomes "123.5" with the caret at 3.
    State validate(QString& input, int& pos) const override {
        const QString& before = box_->accepted_;
        qsizetype prefix = 0;
        while (prefix < input.size() && prefix < before.size() && input[prefix] == before[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // Counting only what lies behind the prefix keeps head and tail from overlapping: for "11"
        // turned into "111" the prefix is 2, the suffix 0 and the insertion one "1".
        while (suffix < input.size() - prefix && suffix < before.size() - prefix &&
               input[input.size() - 1 - suffix] == before[before.size() - 1 - suffix])
            ++suffix;
        const QString head = input.left(prefix);
        const QString tail = input.right(suffix);
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        const QString kept = FilterAmountText(inserted, head + tail, box_->decimal_);
        // The filter only drops characters, so equal lengths mean nothing was dropped, and the
        // text and caret stay as the edit left them.
        if (kept.size() != inserted.size()) {
            input = head + kept + tail;
            pos = static_cast<int>(prefix + kept.size());
        }
        return Acceptable;
    }

  private:
    AmountBox* box_;
};

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    // setValidator() does not take ownership; the filter is freed with the box because the box is
    // its parent.
    setValidator(new AmountFilter(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { accepted_ = text; });
}

void AmountBox::keyPressEvent(QKeyEvent* event) {
    // What a paste or an undo brings passes the filter like typed text.
    if (IsEditShortcut(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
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
        case AmountKey::kWindow:
            // An ignored key event travels on to the parent widget, which is how Escape reaches
            // the window.
            event->ignore();
            return;
    }
}

void AmountBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click places the caret after the focus arrives; select once it has.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires.
        if (hasFocus()) selectAll();
    });
}

}  // namespace moneta
