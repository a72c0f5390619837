// SPDX-License-Identifier: GPL-3.0-or-later
// What the connection, password and call status windows paint: every control
// inside its window and none covering another. With MONETA_SCREENSHOT_DIR set
// the pictures are also saved there, to be looked at.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "app/call_status/frm_call_status.h"
#include "app/login/frm_login.h"
#include "app/login/frm_password.h"
#include "tests/app/connection_fixture.h"

namespace moneta_test {
namespace {

using namespace moneta;

// The controls a user reads or clicks, with their place in the window.
std::vector<std::pair<QWidget*, QRect>> Controls(QWidget* window) {
    std::vector<std::pair<QWidget*, QRect>> controls;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window)) continue;
        if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QLineEdit*>(child) &&
            !qobject_cast<QComboBox*>(child) && !qobject_cast<QLabel*>(child))
            continue;
        if (child->parentWidget() && qobject_cast<QComboBox*>(child->parentWidget())) continue;
        controls.emplace_back(child, QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
    }
    return controls;
}

// show: put the window on screen first (the call status window would start its update).
void ExpectTidy(QWidget* window, const char* file, bool show = true) {
    if (show) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    const QPixmap shot = window->grab();
    ASSERT_FALSE(shot.isNull());
    if (const char* dir = std::getenv("MONETA_SCREENSHOT_DIR"))
        shot.save(QString::fromUtf8(dir) + "/" + file);
    const auto controls = Controls(window);
    EXPECT_GT(controls.size(), 1u);
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [widget, place] = controls[i];
        const std::string name = widget->objectName().toStdString() + " " +
                                 widget->property("text").toString().toStdString();
        EXPECT_TRUE(window->rect().contains(place)) << name;
        EXPECT_GE(place.width(), widget->minimumSizeHint().width() - 1) << name << " is cut";
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(place.intersects(controls[j].second))
                << name << " covers " << controls[j].first->objectName().toStdString();
    }
    window->hide();
}

class ConnectionGrabTest : public ConnectionTest {};

TEST_F(ConnectionGrabTest, ConnectionWindow) {
    frmLogin w(book);
    w.txtUserID()->setText("70000,100");
    w.TxtPhoneNumber()->setText("555-0199");
    w.chkCurrency(1)->setChecked(true);
    ExpectTidy(&w, "frmLogin.png");
}

TEST_F(ConnectionGrabTest, PasswordWindow) {
    frmPassword w;
    ExpectTidy(&w, "frmPassword.png");
}

TEST_F(ConnectionGrabTest, CallStatusWindow) {
    UpdateRequest request;
    frmCallStatus w(request);
    w.lblStatus()->setText("Login and password authenticated");
    ExpectTidy(&w, "frmCallStatus.png", /*show=*/false);
}

}  // namespace
}  // namespace moneta_test
