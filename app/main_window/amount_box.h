// The amount box of the main window and its key rules.
//
// Only what makes a plain amount gets in: the digits, Backspace, Tab and one
// decimal separator; Enter moves on to the next control like Tab. Keys that
// type nothing (arrows, Home, End, Delete) keep working; control characters
// (Ctrl with a letter: the edit shortcuts too) are refused like any other
// character. Text that is pasted or dropped is filtered by the same rule, one
// character after the other, so it brings in only what could have been typed.
// The whole text is selected when the box receives the focus.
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
};

/// The rule for a key (Qt::Key), the text it types, whether Ctrl (or Meta) is
/// held, the box's current text and the decimal separator.
AmountKey JudgeAmountKey(int key, const QString& typed, bool control, const QString& current,
                         QChar decimal);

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
