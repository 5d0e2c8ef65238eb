// SPDX-License-Identifier: GPL-3.0-or-later
// The only way Skribbon asks for a file: the open and the save dialog,
// through the seam.
#pragma once
#include <QString>
#include <QStringList>

// A filter of the dialogs in Qt's form, "name (patterns)": the dialog shows
// the name alone, "Bitmaps (*.bmp)" for DialogFilter("Bitmaps (*.bmp)",
// "*.bmp"). Patterns are separated by blanks; "*" matches every name.
QString DialogFilter(const QString& name, const QString& patterns);

// Title "" is the dialog's own ("Open", "Save As"); with folder "" the
// dialog starts where the last one ended, else in the current folder; the
// first filter is chosen. Returns the chosen path, or
// "" on cancel.
QString ShowOpenDialog(const QString& Title, const QString& Folder, const QStringList& Filters);

// As ShowOpenDialog; DefaultName is proposed in the name box.
QString ShowSaveDialog(const QString& Title, const QString& Folder, const QStringList& Filters,
                       const QString& DefaultName);
