// SPDX-License-Identifier: GPL-3.0-or-later
// The image windows a main window shows, as a test reads them.
#pragma once
#include "gallery/image_window.h"
#include "mainwindow/main_window.h"

#include <QString>
#include <QStringList>

#include <vector>

// The open image windows, in opening order.
inline std::vector<ImageWindow*> ImageWindows(const MainWindow* form) {
    std::vector<ImageWindow*> out;
    if (!form) return out;
    for (MdiChildForm* f : form->ChildForms())
        if (auto* image = qobject_cast<ImageWindow*>(f)) out.push_back(image);
    return out;
}

inline QStringList ImageCaptions(const MainWindow* form) {
    QStringList out;
    for (ImageWindow* f : ImageWindows(form)) out << f->Caption();
    return out;
}

// "Image first/count" ... "Image last/count".
inline QStringList SetCaptions(int first, int last, int count) {
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << "Image " + QString::number(n) + "/" + QString::number(count);
    return out;
}
