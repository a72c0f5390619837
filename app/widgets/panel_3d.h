// SPDX-License-Identifier: GPL-3.0-or-later
// A bevelled caption panel, as the application's rows and banners use it.
#pragma once

#include <QLabel>
#include <functional>

namespace moneta {

/// A caption with a sunken bevel. Its Marked property sets the emphasis the
/// main window puts on the base currency's row (bold text, raised bevel, the
/// selection colour tinted into the background). Every colour comes from the
/// palette's roles, so the panel follows a dark desktop, or a change of it.
///
/// A number panel (setNumberCaption) keeps its least width whatever its text,
/// so a long amount never pushes its column, and it never hides the leading
/// digits of a number that does not fit: it leaves out fraction digits from
/// the right first, then shows the number from its start and marks the cut.
class Panel3D : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool Marked READ marked WRITE setMarked)
  public:
    explicit Panel3D(QWidget* parent = nullptr);
    Panel3D(const QString& caption, QWidget* parent = nullptr);

    bool marked() const { return marked_; }
    /// Shows or removes the emphasis.
    void setMarked(bool marked);

    /// Makes the panel a number panel (see above) whose numbers carry decimal.
    void setNumberCaption(QChar decimal);
    /// What the panel paints of its text in its present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void ApplyLook();

    bool marked_ = false;
    bool numberCaption_ = false;
    bool applying_ = false;  // the panel sets its own palette
    QChar decimal_ = '.';
};

/// What fits of number (a formatted amount, maybe with trailing blanks) into
/// width as measured by fits: the whole text; else the text with fraction
/// digits left out from the right (the decimal separator goes with the last
/// one); else as much of the start as fits, followed by "…". Leading digits are
/// never left out while a later one is shown.
QString FitNumberText(const QString& number, QChar decimal,
                      const std::function<bool(const QString&)>& fits);

}  // namespace moneta
