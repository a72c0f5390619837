// SPDX-License-Identifier: GPL-3.0-or-later
// The welcome window shown while the main window loads.
#pragma once

#include <QFrame>

namespace moneta {

class Panel3D;

/// The program's name and version on bevelled panels; no buttons.
class frmWelcome : public QFrame {
    Q_OBJECT
  public:
    explicit frmWelcome(QWidget* parent = nullptr);

    /// The panels with "Moneta" and "Version 3.1".
    Panel3D* NamePanel() const { return name_; }
    Panel3D* VersionPanel() const { return version_; }

    /// Shows the window centred and lets it paint before the caller goes on loading.
    void ShowAndPaint();

  private:
    Panel3D* name_;
    Panel3D* version_;
};

}  // namespace moneta
