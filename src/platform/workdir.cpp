// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/workdir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The order matters. A link is no directory either, so it is tested first to get its own answer.
// The owner comes before the mode, so NotPrivate implies a real directory of ours, which
// EnsureWorkDir relies on.
WorkDirCheck Classify(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return WorkDirCheck::IsLink;
    if (!S_ISDIR(st.st_mode)) return WorkDirCheck::NotADirectory;
    if (st.st_uid != ::geteuid()) return WorkDirCheck::ForeignOwner;
    // A single right for group or others is enough: 0750 leaves 0050 under this mask, 0700 leaves
    // nothing.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) return WorkDirCheck::NotPrivate;
    return WorkDirCheck::Usable;
}

// Takes away the rights of group and others from a directory of ours,
// through a descriptor so that a swapped-in link is never followed.
bool Tighten(const QByteArray& path) {
    // O_NOFOLLOW makes the open fail on a link, O_DIRECTORY on any other kind of file.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The path may name something else since the earlier check, so type and owner are tested again
    // on the descriptor, and fchmod changes that same directory.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                    ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

WorkDirCheck CheckWorkDir(const QString& path) {
    struct stat st {};
    // lstat describes a link itself, not its target. Any failure counts as Missing, also a parent
    // that may not be searched.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return WorkDirCheck::Missing;
    return Classify(st);
}

bool EnsureWorkDir(const QString& path, QString* reason) {
    const QByteArray native = QFile::encodeName(path);
    WorkDirCheck check = CheckWorkDir(path);
    int createError = 0;
    if (check == WorkDirCheck::Missing && !path.isEmpty()) {
        // Makes one level only, so a missing parent fails here. errno is saved at once, before
        // later calls can change it.
        if (::mkdir(native.constData(), 0700) != 0) createError = errno;
        // The umask may have taken more than asked for; 0700 is what we need.
        else
            Tighten(native);
        // This check decides, not the result of mkdir: if another process made the directory
        // first, mkdir fails but the directory may still be usable.
        check = CheckWorkDir(path);
    }
    // A directory of ours found with mode 0755, say, is narrowed to 0700 and then used.
    if (check == WorkDirCheck::NotPrivate && Tighten(native)) check = CheckWorkDir(path);

    if (check == WorkDirCheck::Usable) {
        if (reason) reason->clear();
        return true;
    }
    if (reason) {
        *reason = WorkDirProblem(path, check);
        // The system's error text replaces the general sentence only while there is still nothing
        // at the path.
        if (check == WorkDirCheck::Missing && createError)
            *reason = QStringLiteral("The work directory %1 could not be created (%2).")
                          .arg(path, QString::fromLocal8Bit(std::strerror(createError)));
    }
    return false;
}

QString WorkDirProblem(const QString& path, WorkDirCheck check) {
    switch (check) {
    case WorkDirCheck::Usable: return QString();
    case WorkDirCheck::Missing:
        return QStringLiteral("The work directory %1 does not exist.").arg(path);
    case WorkDirCheck::NotADirectory:
        return QStringLiteral("The work directory %1 is not a directory.").arg(path);
    case WorkDirCheck::IsLink:
        return QStringLiteral("The work directory %1 is a link, not a directory.").arg(path);
    case WorkDirCheck::ForeignOwner:
        return QStringLiteral("The work directory %1 belongs to another user.").arg(path);
    case WorkDirCheck::NotPrivate:
        return QStringLiteral("The work directory %1 is open to other users.").arg(path);
    }
    return QString();
}

void RemoveNumberedImages(const QString& path) {
    // Checked anew at each call, so nothing is deleted through a link or in a directory of another
    // user.
    if (CheckWorkDir(path) != WorkDirCheck::Usable) return;
    static const QRegularExpression numbered(QStringLiteral("^[0-9]+\\.bmp$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QDir dir(path);
    // The names are listed before the first removal, so deleting does not disturb the loop. For a
    // link, remove takes the link and not its target.
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (numbered.match(name).hasMatch()) QFile::remove(dir.filePath(name));
    }
}
