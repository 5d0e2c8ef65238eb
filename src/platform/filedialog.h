// SPDX-License-Identifier: GPL-3.0-or-later
// The open and the save dialog: Qt's own file dialog, behind the seam's
// defaults (services/file_dialogs.h is how the program asks for a file).
#pragma once
#include <QString>
#include <QStringList>

// Filters are Qt name filters, "name (pattern pattern)"; the dialog shows
// their names only and matches the patterns whatever the letter case. The
// first filter is chosen; none means every file. An empty title is "Open"
// or "Save As"; with an empty folder the dialog starts where the last one
// ended, else in the current folder. The dialog's parent is
// the active window. Returns the chosen path, "" when cancelled.
QString QtOpenDialog(const QString& title, const QString& folder, const QStringList& filters);

// As QtOpenDialog; proposedName stands in the name box, and replacing an
// existing file is asked first.
QString QtSaveDialog(const QString& title, const QString& folder, const QStringList& filters,
                     const QString& proposedName);
