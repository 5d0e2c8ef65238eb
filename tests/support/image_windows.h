// SPDX-License-Identifier: GPL-3.0-or-later
// The image windows a main window shows, as a test reads them.
#pragma once
#include "gallery/image_window.h"
#include "mainwindow/main_window.h"
#include "platform/designed_sizes.h"

#include <QMdiArea>
#include <QRect>

#include <QString>
#include <QStringList>

#include <vector>

// The open image windows, in opening order.
inline std::vector<ImageWindow*> ImageWindows(const MainWindow* form) {
    return form ? form->Gallery()->imageWindows() : std::vector<ImageWindow*>();
}

// A placement in twips, as the designed and the stored numbers give it: a
// main window's outer one, an image window's in its area.
inline QRect Twips(const QWidget* w) {
    const QRect r = w->isWindow() ? w->frameGeometry() : w->geometry();
    return QRect(PixelsToTwipsX(r.x()), PixelsToTwipsY(r.y()), PixelsToTwipsX(r.width()),
                 PixelsToTwipsY(r.height()));
}

// Places the main window's outer frame as a stored placement would.
inline void PlaceTwips(MainWindow* form, int left, int top, int width, int height) {
    form->setOuterGeometry(
        QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height)));
}

// Minimised, maximised or neither.
inline Qt::WindowState ShownState(const QWidget* w) {
    if (w->isMinimized()) return Qt::WindowMinimized;
    if (w->isMaximized()) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

// The main window's inner area, where the image windows go, in twips.
inline QSize InnerTwips(const MainWindow* form) {
    const QSize pixels = form->mdiArea()->viewport()->size();
    return QSize(PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height()));
}

inline QStringList ImageCaptions(const MainWindow* form) {
    QStringList out;
    for (ImageWindow* f : ImageWindows(form)) out << f->caption();
    return out;
}

// "Image first/count" ... "Image last/count".
inline QStringList SetCaptions(int first, int last, int count) {
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << "Image " + QString::number(n) + "/" + QString::number(count);
    return out;
}
