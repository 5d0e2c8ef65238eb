// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels and twips: 1440 twips per inch at the screen's logical DPI
// (15 twips per pixel at 96 DPI; 96 DPI when there is no screen).
#pragma once

int TwipsPerPixelX();
int TwipsPerPixelY();
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);

#include <QRect>

// A rectangle given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}
