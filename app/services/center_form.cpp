#include "app/services/center_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace moneta {

QPoint CenteredPosition(const QRect& screen, const QSize& window) {
    const double left = (screen.width() - window.width()) / 2.0;
    const double top = (screen.height() - window.height()) / 2.0 * 0.85;
    return screen.topLeft() +
           QPoint(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void CenterForm(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    window->ensurePolished();
    // Before the first show the frame is not known yet; the window's own size is
    // then the best measure there is.
    const QSize size = window->isVisible() ? window->frameGeometry().size() : window->size();
    window->move(CenteredPosition(screen->geometry(), size));
}

}  // namespace moneta
