// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "platform/wildcard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool HasWildcards(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool IsHidden(const QString& name) { return name.startsWith(QLatin1Char('.')); }

// Whether an entry (symlinks followed) is one the look-up form accepts.
bool Accepts(const QString& folder, const QString& name, Lookup lookup) {
    if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    struct stat st {};
    const QByteArray full = QFile::encodeName(folder + QLatin1Char('/') + name);
    if (::stat(full.constData(), &st) != 0) return false;
    if (lookup == Lookup::Folders) return S_ISDIR(st.st_mode);
    if (!S_ISREG(st.st_mode)) return false;
    return lookup == Lookup::WithHidden || !IsHidden(name);
}

// The folder of a path; "." when it names none.
QString FolderOf(const QString& path) {
    const QString parent = ParentOf(path);
    return parent.isEmpty() ? QStringLiteral(".") : parent;
}

QStringList SortedEntries(const QString& folder) {
    QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(names.begin(), names.end());  // plain code-unit order: stable across locales
    return names;
}

}  // namespace

QString Dir(const QString& path, Lookup lookup) {
    if (path.isEmpty()) return QString();
    const QString folder = FolderOf(path);
    QString pattern = NameOf(path);
    if (pattern.isEmpty()) pattern = QStringLiteral("*");  // "folder/" lists the folder

    if (!HasWildcards(pattern)) return Accepts(folder, pattern, lookup) ? pattern : QString();

    for (const QString& name : SortedEntries(folder))
        if (NameMatches(name, pattern) && Accepts(folder, name, lookup)) return name;
    return QString();
}

bool Kill(const QString& path) {
    if (path.isEmpty()) return false;
    const QString folder = FolderOf(path);
    const QString pattern = NameOf(path);
    if (pattern.isEmpty()) return false;

    const QStringList names = HasWildcards(pattern) ? SortedEntries(folder) : QStringList{pattern};
    bool ok = true;
    for (const QString& name : names) {
        if (!NameMatches(name, pattern)) continue;
        const QByteArray full = QFile::encodeName(folder + QLatin1Char('/') + name);
        struct stat st {};
        if (::lstat(full.constData(), &st) != 0) continue;
        // A link is removed itself and never followed; folders stay.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (::unlink(full.constData()) != 0) ok = false;
    }
    return ok;
}

bool FileCopy(const QString& source, const QString& target) {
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

bool ShellCopyFile(const QString& source, const QString& target) {
    const QString parent = ParentOf(target);
    if (!parent.isEmpty() && !QDir().mkpath(parent)) return false;
    return FileCopy(source, target);
}

bool RmDir(const QString& path) {
    return !path.isEmpty() && ::rmdir(QFile::encodeName(path).constData()) == 0;
}

bool ChDir(const QString& path) { return !path.isEmpty() && QDir::setCurrent(path); }

QString CurDir() { return QDir::currentPath(); }

QString ParentOf(const QString& path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash);
}

QString NameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
