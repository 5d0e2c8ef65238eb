// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/file_dialogs.h"

#include "platform/seam.h"

// The patterns go in unchanged, so a name that already shows them gets a second pair of brackets:
// "Bitmaps (*.bmp)" with "*.bmp" gives "Bitmaps (*.bmp) (*.bmp)".
QString DialogFilter(const QString& name, const QString& patterns) {
    return name + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QString ShowOpenDialog(const QString& Title, const QString& Folder, const QStringList& Filters) {
    return seam().ShowOpenDialog(Title, Folder, Filters);
}

QString ShowSaveDialog(const QString& Title, const QString& Folder, const QStringList& Filters,
                       const QString& DefaultName) {
    return seam().ShowSaveDialog(Title, Folder, Filters, DefaultName);
}
