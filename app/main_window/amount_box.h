// SPDX-License-Identifier: GPL-3.0-or-later
// The amount box of the main window and its key rules.
//
// Only what makes a plain amount gets in: the digits, Backspace, Tab and one
// decimal separator; Enter moves on to the next control like Tab. Keys that
// type nothing (arrows, Home, End, Delete) keep working, and so do the desktop's
// edit shortcuts (select all, copy, cut, paste, undo, redo); any other control
// character is refused like any other character. Escape is left to the window
// (a dialog takes it for Cancel). Text that is pasted or dropped is filtered by
// the same rule, one character after the other, so it brings in only what could
// have been typed. The whole text is selected when the box receives the focus.
#pragma once

#include <QLineEdit>
#include <QString>

class QKeyEvent;

namespace moneta {

/// What becomes of one key press in the amount box.
enum class AmountKey {
    kPass,         ///< the box handles the key as usual
    kRefuse,       ///< the key is swallowed
    kNextControl,  ///< swallowed; the focus moves on as with Tab
    kWindow,       ///< not the box's: the window handles it (Escape)
};

/// The rule for a key (Qt::Key), the text it types, whether Ctrl (or Meta) is
/// held, the box's current text and the decimal separator. Edit shortcuts are
/// told apart before (IsEditShortcut): a control character judged here is refused.
AmountKey JudgeAmountKey(int key, const QString& typed, bool control, const QString& current,
                         QChar decimal);

/// True for the desktop's edit shortcuts a text box answers: select all, copy,
/// cut, paste, undo and redo, in whatever keys the platform gives them.
bool IsEditShortcut(const QKeyEvent* event);

/// What may stay of inserted, put into current (the rest of the text) at the
/// caret: the digits, and the decimal separator while neither current nor what
/// was kept before it holds one.
QString FilterAmountText(const QString& inserted, const QString& current, QChar decimal);

/// The amount box (txtInput).
class AmountBox : public QLineEdit {
    Q_OBJECT
  public:
    explicit AmountBox(QWidget* parent = nullptr);

    /// The decimal separator the box accepts once.
    void setDecimalSeparator(QChar decimal) { decimal_ = decimal; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    friend class AmountFilter;
    QChar decimal_ = '.';
    QString accepted_;  // the text after the last change, to tell what an edit inserts
};

}  // namespace moneta
