// SPDX-License-Identifier: GPL-3.0-or-later
// The work directory must be the user's alone: created with mode 0700 and
// used, emptied or removed only while it is a real directory (not a link)
// owned by the user.
#pragma once
#include <QString>

enum class WorkDirCheck {
    Missing,      // nothing there
    Usable,       // a real directory of ours, not a link
    NotADirectory,
    IsLink,
    ForeignOwner,
    NotPrivate,   // others may read or write it
};

WorkDirCheck CheckWorkDir(const QString& path);

// Creates the directory (one level, mode 0700) when missing. Returns true
// when it is usable afterwards; otherwise *reason says why in a sentence.
bool EnsureWorkDir(const QString& path, QString* reason);

// A sentence for the user about a check result ("" for Usable).
QString WorkDirProblem(const QString& path, WorkDirCheck check);

// Deletes every image with a number for its name ("1.bmp", "120.bmp", in
// any letter case) from the work directory, when it is usable: images
// left by an earlier extraction, also one of a session that was killed.
void RemoveNumberedImages(const QString& path);
