// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/designed_sizes.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kDefaultDpi = 96.0;

// Null without an application or with a plain QCoreApplication, which has no screens; DpiX() and
// DpiY() then take 96.
QScreen* Screen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

double DpiX() {
    QScreen* s = Screen();
    const double dpi = s ? s->logicalDotsPerInchX() : kDefaultDpi;
    // PixelsToTwipsX() divides by this, so it must be above zero.
    return dpi > 0 ? dpi : kDefaultDpi;
}

double DpiY() {
    QScreen* s = Screen();
    const double dpi = s ? s->logicalDotsPerInchY() : kDefaultDpi;
    return dpi > 0 ? dpi : kDefaultDpi;
}

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

int PixelsToTwipsX(int pixels) { return Round(pixels * kTwipsPerInch / DpiX()); }
int PixelsToTwipsY(int pixels) { return Round(pixels * kTwipsPerInch / DpiY()); }
// Rounding loses the remainder: at 96 DPI 100 twips give 7 pixels, which convert back to 105.
int TwipsToPixelsX(int twips) { return Round(twips * DpiX() / kTwipsPerInch); }
int TwipsToPixelsY(int twips) { return Round(twips * DpiY() / kTwipsPerInch); }

QMargins RoomAround(const DesignedRect& inside, const DesignedSize& parent) {
    const QRect r = inside.pixels();
    const QSize p = parent.pixels();
    // QRect::right() is left + width - 1, hence the further 1: left 7 and width 99 in a parent 113
    // wide leave 113 - 105 - 1 = 7.
    return QMargins(r.left(), r.top(), p.width() - r.right() - 1, p.height() - r.bottom() - 1);
}
