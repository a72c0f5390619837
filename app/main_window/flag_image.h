// SPDX-License-Identifier: GPL-3.0-or-later
// The flag pictures of the main window: every row's flag can be dragged, and
// the base currency's flag (CurFlag) takes a dropped one.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>

class QMimeData;

namespace moneta {

/// The drag-and-drop format that carries a row's slot index.
inline constexpr const char* kSlotMimeType = "application/x-moneta-slot";

/// The slot a drag carries, -1 when it carries none.
int DraggedSlot(const QMimeData* data);

/// One row's flag (ImgFlag): shows the slot's picture, starts a drag of the
/// slot, and takes another row's flag dropped on it (the rows then swap).
class FlagImage : public QLabel {
    Q_OBJECT
  public:
    FlagImage(int slot, QWidget* parent = nullptr);
    int slot() const { return slot_; }

  signals:
    /// The flag of row source was dropped on this row's flag.
    void rowDropped(int source);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int slot_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

/// The base currency's flag (CurFlag): highlighted while a row's flag is dragged
/// over it, and a dropped flag makes that row the base currency.
class FlagDropTarget : public QLabel {
    Q_OBJECT
  public:
    explicit FlagDropTarget(QWidget* parent = nullptr);

    /// Shows picture (and keeps it to restore after a highlight).
    void setFlag(const QPixmap& picture);
    /// True while a drag is over the picture.
    bool highlighted() const { return highlighted_; }

  signals:
    /// A row's flag was dropped here.
    void slotDropped(int slot);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void setHighlighted(bool on);

    QPixmap picture_;
    bool highlighted_ = false;
};

}  // namespace moneta
