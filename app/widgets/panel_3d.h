// A bevelled caption panel, as the application's rows and banners use it.
#pragma once

#include <QLabel>

namespace moneta {

/// A caption with a sunken bevel. Its Marked property sets the emphasis the
/// main window puts on the base currency's row (bold text, raised bevel, a
/// light highlight behind the text).
class Panel3D : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool Marked READ marked WRITE setMarked)
  public:
    explicit Panel3D(QWidget* parent = nullptr);
    Panel3D(const QString& caption, QWidget* parent = nullptr);

    bool marked() const { return marked_; }
    /// Shows or removes the emphasis.
    void setMarked(bool marked);

  private:
    void ApplyLook();

    bool marked_ = false;
};

}  // namespace moneta
