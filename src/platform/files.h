// SPDX-License-Identifier: GPL-3.0-or-later
// The file system as the program sees it: look-up by pattern, wildcard
// deletion, copy, folders and the current folder. None of these throws;
// failures come back as false or "".
#pragma once
#include <QString>

// What a look-up accepts. A name starting with "." is hidden.
enum class Lookup {
    Normal,      // regular files that are not hidden
    WithHidden,  // regular files, hidden ones included
    Folders,     // directories only (hidden ones included)
};

// Returns the stored name (no folder) of the first entry that matches
// path, whose last part may hold "*" and "?", or "" when none does.
// Entries are tried in name order so the first match is always the same.
QString Dir(const QString& path, Lookup lookup = Lookup::Normal);

// Deletes every regular file that matches path ("*" and "?" in the last
// part). Folders are never touched and nothing outside the folder of the
// pattern is. Returns false when a match could not be deleted.
bool Kill(const QString& path);

// Copies a file, replacing the target. Returns false on any failure and
// then leaves no partial target.
bool FileCopy(const QString& source, const QString& target);

// Copies a file as the shell copy does: creates missing folders of the
// target and replaces an existing target.
bool ShellCopyFile(const QString& source, const QString& target);

bool RmDir(const QString& path);  // empty folders only
bool ChDir(const QString& path);
QString CurDir();

// Folder part of a path (no trailing separator) and the last part.
QString ParentOf(const QString& path);
QString NameOf(const QString& path);
