// SPDX-License-Identifier: GPL-3.0-or-later
// What the rate editor, the relative-currency dialog and the main window with a
// long name really paint at their default size: every control whole and inside
// the window. With MONETA_SCREENSHOT_DIR set, the pictures are saved there too.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

#include "app/relative/frm_change_relative.h"
#include "tests/app/rate_editor_fixture.h"

namespace moneta_test {
namespace {

void SaveShot(QWidget* window, const char* name) {
    const char* dir = std::getenv("MONETA_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    window->grab().save(QString::fromLocal8Bit(dir) + "/" + QString::fromLatin1(name) + ".png");
}

/// Every visible control of window lies inside it and is at least as large as it asks to be.
void ExpectWholeControls(QWidget* window) {
    const QRect inside = window->rect();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->isWindow()) continue;
        if (!qobject_cast<QLineEdit*>(control) && !qobject_cast<QPushButton*>(control) &&
            !qobject_cast<QComboBox*>(control) && !qobject_cast<QLabel*>(control))
            continue;
        const QRect where(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(inside.contains(where)) << control->objectName().toStdString();
        const QSize least = control->minimumSizeHint();
        if (least.isValid() && !qobject_cast<QLabel*>(control)) {
            EXPECT_GE(control->width(), least.width()) << control->objectName().toStdString();
            EXPECT_GE(control->height(), least.height()) << control->objectName().toStdString();
        }
    }
}

TEST_F(RateEditorTest, RateEditorShowsEveryControlWhole) {
    auto& e = openEditor();
    QApplication::processEvents();
    ExpectWholeControls(&e);
    for (int i = 0; i < moneta::kCurrencyCount; ++i) {
        const QLineEdit* box = e.txtRateInput(i);
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("50000.0000")))
            << i;
    }
    SaveShot(&e, "frmRates");
}

TEST_F(RateEditorTest, RelativeCurrencyDialogShowsEveryControlWhole) {
    moneta::frmChangeRelative dialog(window->Book(), window.get());
    dialog.show();
    dialog.cboRelativeCurrency()->setCurrentIndex(1);
    QApplication::processEvents();
    ExpectWholeControls(&dialog);
    SaveShot(&dialog, "frmChangeRelative");
}

TEST_F(MainWindowTest, MainWindowWithALongNameAtItsLeastSize) {
    createDefaultIni();
    setIni("Currency 4", "Name", "Sanctuary Of Dollars");
    auto& w = start();
    w.resize(w.minimumSize());
    type("100");
    QApplication::processEvents();
    ExpectWholeControls(&w);
    SaveShot(&w, "frmMoneta-long-name");
}

}  // namespace
}  // namespace moneta_test
