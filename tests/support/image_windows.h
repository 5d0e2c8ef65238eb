// SPDX-License-Identifier: GPL-3.0-or-later
// The image windows a main window shows, as a test reads them.
#pragma once
#include "gallery/frmimage.h"
#include "mainwindow/form1.h"

#include <QString>
#include <QStringList>

#include <vector>

// The open image windows, in opening order.
inline std::vector<frmImage*> ImageWindows(const Form1* form) {
    std::vector<frmImage*> out;
    if (!form) return out;
    for (MdiChildForm* f : form->ChildForms())
        if (auto* image = qobject_cast<frmImage*>(f)) out.push_back(image);
    return out;
}

inline QStringList ImageCaptions(const Form1* form) {
    QStringList out;
    for (frmImage* f : ImageWindows(form)) out << f->Caption();
    return out;
}

// "Image first/count" ... "Image last/count".
inline QStringList SetCaptions(int first, int last, int count) {
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << "Image " + QString::number(n) + "/" + QString::number(count);
    return out;
}
