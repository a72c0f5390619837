// SPDX-License-Identifier: GPL-3.0-or-later
// The application measures its windows in twips, as the settings file stores them.
//
// One twip is 1/1440 inch; a logical pixel of Qt is 1/96 inch, so 15 twips make
// one pixel whatever the screen's scaling.
#pragma once

namespace moneta {

/// Twips in one logical pixel.
constexpr int kTwipsPerPixel = 15;

/// twips as whole logical pixels, rounded to the nearest.
constexpr int PixelsFromTwips(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
/// pixels in twips.
constexpr int TwipsFromPixels(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace moneta
