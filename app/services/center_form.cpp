// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/center_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace moneta {
namespace {

void MoveToCentre(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The measure is the whole window with its frame; before the first show the
    // frame is not known yet, and the window's own size is the best there is.
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(CenteredPosition(screen->geometry(), size));
}

// Centres a window once more when it is first shown, now that its frame is
// known, and then goes away, so a window the user moves afterwards stays put.
class CentreOnFirstShow : public QObject {
  public:
    static constexpr char kName[] = "CentreOnFirstShow";

    explicit CentreOnFirstShow(QWidget* window) : QObject(window) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            MoveToCentre(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QPoint CenteredPosition(const QRect& screen, const QSize& window) {
    const double left = (screen.width() - window.width()) / 2.0;
    const double top = (screen.height() - window.height()) / 2.0 * 0.85;
    return screen.topLeft() +
           QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CenterForm(QWidget* window) {
    if (!window) return;
    window->ensurePolished();
    MoveToCentre(window);
    if (!window->isVisible() &&
        !window->findChild<QObject*>(QLatin1String(CentreOnFirstShow::kName),
                                     Qt::FindDirectChildrenOnly))
        new CentreOnFirstShow(window);
}

}  // namespace moneta
