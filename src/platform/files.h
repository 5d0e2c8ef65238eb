// The file system as the program sees it: look-up by pattern, wildcard
// deletion, copy, folders and the current folder. None of these throws;
// failures come back as false or "".
#pragma once
#include <QString>

// Look-up attributes. On Linux a name starting with "." is hidden; there
// are no system files, so vbSystem adds nothing beyond vbHidden.
enum FileAttributes : int {
    vbNormal = 0,
    vbHidden = 2,
    vbSystem = 4,
    vbDirectory = 16,
};

// Returns the stored name (no folder) of the first entry that matches
// path, whose last part may hold "*" and "?", or "" when none does.
//  vbNormal            regular files that are not hidden
//  vbHidden | vbSystem regular files, hidden ones included
//  vbDirectory         directories only (hidden ones included)
// Entries are tried in name order so the first match is always the same.
QString Dir(const QString& path, int attributes = vbNormal);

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
