// SPDX-License-Identifier: GPL-3.0-or-later
// The about window: the program's name and the state of the system's resources.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

#include "app/core/number_format.h"
#include "platform/system_figures.h"

class QLabel;
class QPushButton;

namespace moneta {

using plat::SystemFigures;

/// Number of entries of lblinfo.
constexpr int kAboutInfoLines = 6;

/// The texts of lblinfo for figures: 0 the version, 1 the system it runs on,
/// 2 "Free System Resources: n%", 3 "Free GDI: n%", 4 "Free User: n%",
/// 5 "Free memory space: " + bytes formatted "#,# \b\y\t\e\s".
std::array<QString, kAboutInfoLines> AboutInfoTexts(const SystemFigures& figures,
                                                    const NumberSeparators& seps);

/// "About Moneta".
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    /// Fills lblinfo from figures, then centres the window.
    explicit frmAbout(const SystemFigures& figures, QWidget* parent = nullptr);
    /// The same with the figures of this system now.
    explicit frmAbout(QWidget* parent = nullptr);

    /// Entry i (0 to 5) of the information label array.
    QLabel* lblinfo(int i) const { return info_[i]; }
    QLabel* lblTitle() const { return title_; }
    QPushButton* cmdOK() const { return ok_; }

  private:
    QLabel* title_;
    std::array<QLabel*, kAboutInfoLines> info_{};
    QPushButton* ok_;
};

}  // namespace moneta
