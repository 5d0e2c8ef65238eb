// SPDX-License-Identifier: GPL-3.0-or-later
// A database file as the program takes it in: known by its Palm header,
// never by its file name. Open, the FILE argument, a drop, the recent
// list, View and the extraction itself all ask here.
#pragma once
#include "core/palm_header.h"

#include <QString>

class QMimeData;

// What the file at path is, by a look that opens nothing but a regular
// file and reads no more than its header.
sk::palm::FileLook LookAtDatabase(const QString& path);

// The message that refuses a file that is no sketch database, its lines
// joined by line breaks: "The database:" ... "does not exist anymore." for a
// missing file, "The file:" ... "is not a Diddle or DiddleBug database."
// for anything else, with why it cannot be read or how large it is where
// that is the reason. "" for a database.
QString RefusalText(const QString& path, const sk::palm::FileLook& look);

// The file of a drag, or "" when the drag holds anything else: one local
// regular file, whatever its name; OpenDatabaseFile then looks inside.
QString DraggedDatabase(const QMimeData* data);
