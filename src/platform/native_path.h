// SPDX-License-Identifier: GPL-3.0-or-later
// Paths as the system hands them over: bytes. Qt's file functions take a
// QString and turn it back into bytes as UTF-8, so a name that is no UTF-8
// (a Latin-1 name from an old disk) would come back as another name, and
// the file could not be opened. Such a path is opened through a stand-in:
// a link to those bytes in a folder of this process's own (in the user's
// runtime folder, gone when the process ends), under the name as it can be
// shown. Everything that opens files by QString then opens the right one.
#pragma once
#include <QByteArray>
#include <QString>

class QMimeData;

// The path for Qt's file functions: the text of bytes that are UTF-8; else
// a stand-in that opens the same file ("" when none can be made). A
// relative path is taken from the current folder.
QString PathFromNative(const QByteArray& bytes);

// Whether path is a stand-in: it names no file of its own and is never
// stored (the recent list, the last database).
bool IsStandIn(const QString& path);

// How a path is shown: a stand-in as the path it stands for, with
// replacement marks for the bytes that are no text; any other as it is.
QString ShownPath(const QString& path);

// The bytes a path stands for: a stand-in's original, any other path's own.
QByteArray NativePath(const QString& path);

// The one regular local file a drop carries, from the URL's own bytes;
// "" for anything else (more files, a folder, an address, a text).
QString DroppedFile(const QMimeData* data);
