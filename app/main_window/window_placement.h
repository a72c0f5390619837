// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and position as the settings file keeps them.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <string>

namespace moneta {

/// Section of the geometry keys.
inline constexpr const char* kPlacementSection = "Window Placement";
/// The smallest window, in twips.
constexpr int kMinWindowWidth = 7700;
constexpr int kMinWindowHeight = 6900;

/// The main window's geometry in twips.
struct WindowPlacement {
    int iTop = 0;
    int iLeft = 0;
    int iWidth = 9000;
    int iHeight = 7500;
    int iElasticWidth = 2800;  ///< width of the pane with the flags and names
};

/// The stored geometry (whole numbers of any size): Width, Height and ElasticWidth fall back to
/// their defaults when 0 or absent, Top and Left to 0.
WindowPlacement ReadWindowPlacement(const std::string& file);
/// Writes Top, Left, Width, Height and ElasticWidth as decimal text, in that order.
void WriteWindowPlacement(const WindowPlacement& placement, const std::string& file);

/// The window rectangle wanted (frame, pixels) made to fit the screens (their
/// available areas): on the screen it overlaps most, or the first when it
/// overlaps none; no larger than that screen (but not below least). When less
/// than 200 x 100 pixels of it, or not its top edge, is on that screen, it is
/// moved in until it lies wholly on it. A rectangle that fits comes back unchanged.
QRect FitToScreens(const QRect& wanted, const QList<QRect>& screens, const QSize& least);

}  // namespace moneta
