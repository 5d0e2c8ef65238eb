// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool CopyFileWhole(const QString& source, const QString& target) {
    QFileInfo src(source);
    if (!src.isFile() || QFileInfo(target).isDir()) return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;

    // The copy is written under a temporary name beside the target and
    // renamed at the end, so a failure never leaves half a file.
    QSaveFile out(target);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) return false;  // the unsaved file discards its temporary
        if (n == 0) break;
        if (out.write(buffer, n) != n) return false;
    }
    if (!out.commit()) return false;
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
