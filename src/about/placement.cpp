// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/placement.h"

#include "platform/seam.h"
#include "platform/twips.h"

#include <QWidget>

QPoint BoxPlacementTwips(const QWidget* owner, QSize boxSize) {
    const QPoint ownerPos = owner ? owner->pos() : QPoint(0, 0);
    int top = PixelsToTwipsY(ownerPos.y()) + 345;
    int left = PixelsToTwipsX(ownerPos.x()) + 60;
    // Only the bottom and right edges are corrected.
    const QSize screen = seam().ScreenSizeTwips();
    if (top + boxSize.height() > screen.height()) top = screen.height() - boxSize.height();
    if (left + boxSize.width() > screen.width()) left = screen.width() - boxSize.width();
    return QPoint(left, top);
}

void PlaceBox(QWidget* box, const QWidget* owner, QSize boxSize) {
    const QPoint twips = BoxPlacementTwips(owner, boxSize);
    box->move(TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y()));
}
