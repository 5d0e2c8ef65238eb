// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "platform/checked_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool CopyFileWhole(const QString& source, const QString& target) {
    QFileInfo src(source);
    const QFileInfo to(target);
    if (!src.isFile() || to.isDir()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;

    // Written under a temporary name beside the target and renamed at the
    // end, so a failure never leaves half a file. Not synced: the copy is
    // a work file, read at once and removed after, and a sync would wait
    // for the disk on every extraction.
    CheckedFile out(to.path());
    if (!out.Open()) return false;
    for (;;) {
        const QByteArray chunk = in.read(64 * 1024);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError) return false;  // the temporary goes with out
            break;
        }
        if (!out.Write(chunk)) return false;
    }
    if (!out.Finish(CheckedFile::Sync::None) || out.PlaceAs(to.fileName(), true) != CheckedFile::Placed::Done)
        return false;
    // The source's rights, but the copy stays ours to replace next time.
    QFile::setPermissions(target, src.permissions() | QFileDevice::WriteOwner);
    return true;
}

bool CopyFileMakingFolders(const QString& source, const QString& target) {
    if (!QDir().mkpath(QFileInfo(target).path())) return false;
    return CopyFileWhole(source, target);
}

bool RemoveFiles(const QString& folder, const QStringList& patterns) {
    const QDir dir(folder);
    // Every kind of entry is listed, links to folders and broken links
    // too: which ones go is decided on the entry itself, not its target.
    const QFileInfoList entries =
        dir.entryInfoList(patterns, QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot | QDir::CaseSensitive);
    bool ok = true;
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink() && !entry.isFile()) continue;
        if (!QFile::remove(entry.filePath())) ok = false;
    }
    return ok;
}
