// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/placement.h"

#include "platform/designed_sizes.h"
#include "platform/seam.h"

#include <QWidget>

// Adds the designed offset to the owner's corner and pulls the box back where it would cross the
// screen's edge.
QPoint BoxPlacement(const QWidget* owner, QSize boxSize) {
    QPoint place = (owner ? owner->pos() : QPoint(0, 0)) + Designed::kBoxOffset.pixels();
    // Only the bottom and right edges are corrected.
    const QSize screen = seam().ScreenSize();
    // On a screen 1080 high, a box of 300 at 900 moves up to 780.
    if (place.y() + boxSize.height() > screen.height()) place.setY(screen.height() - boxSize.height());
    if (place.x() + boxSize.width() > screen.width()) place.setX(screen.width() - boxSize.width());
    return place;
}

void PlaceBox(QWidget* box, const QWidget* owner) { box->move(BoxPlacement(owner, box->size())); }
