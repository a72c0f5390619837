// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/dialog_frame.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// Room beside the title for the window's icon and its close button, and for
// the title bar's own margins, in heights of the title's font.
constexpr int kTitleBarAllowance = 5;

// A message box sizes itself on every show and text change; a spacer as wide
// as the title keeps it from coming out narrower.
void KeepMessageBoxWidth(QMessageBox* box, int width) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return box->setMinimumWidth(width);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Fixes the size once the dialog is about to be shown, when its contents and
// its title are final; then it goes away.
class FixSizeOnFirstShow : public QObject {
  public:
    explicit FixSizeOnFirstShow(QDialog* dialog) : QObject(dialog) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || watched != parent()) return false;
        auto* dialog = static_cast<QDialog*>(watched);
        const int width = TitleWidth(dialog, dialog->windowTitle());
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            KeepMessageBoxWidth(box, width);  // it fixes its own size right after
        } else {
            QSize size = dialog->size().expandedTo(dialog->minimumSizeHint());
            size.setWidth(std::max(size.width(), width));
            // A layout that sets the least and largest size itself would undo the fixing.
            if (QLayout* layout = dialog->layout())
                layout->setSizeConstraint(QLayout::SetNoConstraint);
            dialog->setFixedSize(size);
        }
        dialog->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

}  // namespace

void FrameModalDialog(QDialog* dialog) {
    if (!dialog) return;
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(false);
    new FixSizeOnFirstShow(dialog);
}

int TitleWidth(const QWidget* window, const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // Most window managers draw titles bold, whatever the desktop's font says.
    font.setBold(true);
    const QFontMetrics metrics(font, window);
    return metrics.horizontalAdvance(title) + kTitleBarAllowance * metrics.height();
}
