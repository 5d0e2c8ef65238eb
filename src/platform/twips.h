// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions now live with the designed sizes; these helpers stay
// only until their last users measure in pixels.
#pragma once
#include "platform/designed_sizes.h"

#include <QRect>

inline int TwipsPerPixelX() { return PixelsToTwipsX(1); }
inline int TwipsPerPixelY() { return PixelsToTwipsY(1); }

// A rectangle given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return DesignedRect{left, top, width, height}.pixels();
}
