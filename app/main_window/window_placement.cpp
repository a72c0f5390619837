// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window/window_placement.h"

#include <algorithm>

#include "app/core/number_text.h"
#include "app/core/settings_file.h"

namespace moneta {
namespace {

// Read as a full int, not as the old 16-bit profile number: today's screens are
// wider than 32767 twips (2184 pixels), and a position there must not wrap.
int ReadNumber(const char* key, const std::string& file) {
    return LeadingInteger(GetSetting(file, kPlacementSection, key));
}

int ReadOr(const char* key, int fallback, const std::string& file) {
    const int value = ReadNumber(key, file);
    return value == 0 ? fallback : value;
}

}  // namespace

WindowPlacement ReadWindowPlacement(const std::string& file) {
    const WindowPlacement defaults;
    WindowPlacement placement;
    placement.iWidth = ReadOr("Width", defaults.iWidth, file);
    placement.iHeight = ReadOr("Height", defaults.iHeight, file);
    placement.iTop = ReadNumber("Top", file);
    placement.iLeft = ReadNumber("Left", file);
    placement.iElasticWidth = ReadOr("ElasticWidth", defaults.iElasticWidth, file);
    return placement;
}

void WriteWindowPlacement(const WindowPlacement& placement, const std::string& file) {
    WriteSetting(kPlacementSection, "Top", std::to_string(placement.iTop), file);
    WriteSetting(kPlacementSection, "Left", std::to_string(placement.iLeft), file);
    WriteSetting(kPlacementSection, "Width", std::to_string(placement.iWidth), file);
    WriteSetting(kPlacementSection, "Height", std::to_string(placement.iHeight), file);
    WriteSetting(kPlacementSection, "ElasticWidth", std::to_string(placement.iElasticWidth), file);
}

namespace {
// How much of a window must be on the screen for the user to reach and move it.
constexpr QSize kGrabbableSize(200, 100);
}  // namespace

QRect FitToScreens(const QRect& wanted, const QList<QRect>& screens, const QSize& least) {
    if (screens.isEmpty()) return wanted;
    QRect screen = screens.front();
    long long best = 0;
    for (const QRect& candidate : screens) {
        const QRect common = candidate.intersected(wanted);
        const long long area = static_cast<long long>(common.width()) * common.height();
        if (area > best) {
            best = area;
            screen = candidate;
        }
    }
    QRect fitted = wanted;
    fitted.setWidth(std::max(least.width(), std::min(wanted.width(), screen.width())));
    fitted.setHeight(std::max(least.height(), std::min(wanted.height(), screen.height())));
    // A window the user pushed partly over an edge stays where it was, as long
    // as a good piece of it (enough to grab and move it) is on the screen.
    const QRect onScreen = screen.intersected(fitted);
    if (onScreen.width() >= std::min(fitted.width(), kGrabbableSize.width()) &&
        onScreen.height() >= std::min(fitted.height(), kGrabbableSize.height()) &&
        onScreen.top() == fitted.top()) {
        return fitted;
    }
    // Right and bottom first, so a window larger than the screen keeps its top-left corner on it.
    if (fitted.right() > screen.right()) fitted.moveRight(screen.right());
    if (fitted.bottom() > screen.bottom()) fitted.moveBottom(screen.bottom());
    if (fitted.left() < screen.left()) fitted.moveLeft(screen.left());
    if (fitted.top() < screen.top()) fitted.moveTop(screen.top());
    return fitted;
}

}  // namespace moneta
