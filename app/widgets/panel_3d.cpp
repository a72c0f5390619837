/*
 * Shows a caption in a plain or a marked look; construction and setMarked both go through
 * ApplyLook, which derives bevel, weight and colours from marked_.
 */
#include "app/widgets/panel_3d.h"

namespace moneta {

Panel3D::Panel3D(QWidget* parent) : Panel3D(QString(), parent) {}

Panel3D::Panel3D(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameShape(QFrame::Panel);
    setLineWidth(1);
    setMargin(2);
    setAutoFillBackground(true);
    ApplyLook();
}

void Panel3D::setMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    ApplyLook();
}

void Panel3D::ApplyLook() {
    setFrameShadow(marked_ ? QFrame::Raised : QFrame::Sunken);
    // Starts from the current font, so a size or italics set from outside survive, but bold does
    // not.
    QFont look = font();
    look.setBold(marked_);
    setFont(look);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, marked_ ? QColor(255, 255, 200) : QColor(236, 236, 236));
    colours.setColor(QPalette::WindowText, marked_ ? QColor(0, 0, 128) : QColor(0, 0, 0));
    setPalette(colours);
}

}  // namespace moneta
