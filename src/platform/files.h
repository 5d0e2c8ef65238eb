// SPDX-License-Identifier: GPL-3.0-or-later
// The two file operations that need more care than QFile gives: a copy
// that never leaves half a file, and a deletion by name pattern that
// stays in its folder. None of them throws; failures come back as false.
#pragma once
#include <QString>
#include <QStringList>

// Copies a file, replacing the target. Returns false on any failure and
// then leaves no partial target.
bool CopyFileWhole(const QString& source, const QString& target);

// As CopyFileWhole, creating the missing folders of the target first.
bool CopyFileMakingFolders(const QString& source, const QString& target);

// Deletes the files of folder whose names match one of the patterns ("*"
// and "?"; letter case counts, as on the Linux file system). A link is
// removed itself, never followed; folders and what lies outside folder
// stay. Returns false when a match could not be deleted.
bool RemoveFiles(const QString& folder, const QStringList& patterns);
