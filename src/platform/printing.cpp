// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printing.h"

#include "platform/seam.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

// Asks for the printer through the seam, then paints the picture straight onto that printer, and
// judges success only once the painter has ended.
bool PrintDialog(QPrinter* printer, QWidget* owner) { return seam().PrintDialog(printer, owner); }

bool PrintPicture(QPrinter& printer, const QImage& picture) {
    // A null picture has no width or height, and both are divisors below.
    if (picture.isNull()) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter's origin is the printable area's corner.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The smaller ratio makes both sides fit: 100 x 50 pixels on an area of 1000 x 1000 give
    // min(10, 20) = 10, so 1000 x 500 placed at (0, 250).
    const double scale = std::min(double(area.width()) / picture.width(),
                                  double(area.height()) / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    const QRectF target(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                        size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error;
}
