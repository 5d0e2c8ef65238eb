// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/checked_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray PathIn(const QString& folder, const QString& name) {
    return QFile::encodeName(folder + QLatin1Char('/') + name);
}

}  // namespace

CheckedFile::CheckedFile(const QString& folder) : folder_(folder) {}

CheckedFile::~CheckedFile() { Discard(); }

bool CheckedFile::Fail() {
    error_ = SystemReason(errno);
    return false;
}

void CheckedFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
}

bool CheckedFile::Open() {
    Discard();
    // A short name of its own (a long final name leaves no room for more);
    // O_EXCL makes it a new file, never a link's target. The rights are
    // those of any new file (0666 less the umask).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".skribbon-") +
                             QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        const QByteArray path = PathIn(folder_, name);
        fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = QFile::decodeName(path);
            return true;
        }
        if (errno != EEXIST) break;
    }
    return Fail();
}

bool CheckedFile::Write(const QByteArray& data) {
    if (fd_ < 0) {
        error_ = SystemReason(EBADF);
        return false;
    }
    const char* from = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, from, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail();
        if (n == 0) {  // the device took nothing: it is full
            error_ = SystemReason(ENOSPC);
            return false;
        }
        from += n;
        left -= n;
    }
    return true;
}

bool CheckedFile::WriteImage(const QImage& image, const QByteArray& format) {
    // Made in memory first: the file then takes one checked write, and a
    // picture that cannot be encoded writes nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        error_ = writer.errorString();
        return false;
    }
    return Write(bytes);
}

bool CheckedFile::Finish(Sync sync) {
    if (fd_ < 0) {
        error_ = SystemReason(EBADF);
        return false;
    }
    // A file system without a sync of its own (EINVAL, ENOSYS) has nothing
    // to wait for.
    if (sync == Sync::Done && ::fdatasync(fd_) != 0 && errno != EINVAL && errno != ENOSYS) return Fail();
    const int fd = fd_;
    fd_ = -1;
    // Some file systems (NFS, FUSE) report a failed write only here.
    if (::close(fd) != 0 && errno != EINTR) return Fail();
    return true;
}

CheckedFile::Placed CheckedFile::PlaceAs(const QString& name, bool replace) {
    const auto Failed = [this] {
        Fail();
        return Placed::Failed;
    };
    if (temporary_.isEmpty() || fd_ >= 0) {
        error_ = SystemReason(EBADF);
        return Placed::Failed;
    }
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = PathIn(folder_, name);
    if (replace) {
        // rename() replaces a link itself, never what it leads to.
        if (::rename(from.constData(), to.constData()) != 0) return Failed();
        temporary_.clear();
        return Placed::Done;
    }
    // The file system decides whether the name is taken: it knows whether
    // "star.png" is "Star.png" there.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        temporary_.clear();
        return Placed::Done;
    }
    if (errno == EEXIST) return Placed::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return Failed();
    // Without the flag (FUSE, some network file systems): the file system's
    // own look-up of the name, then the rename.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0) return Placed::Taken;
    if (errno != ENOENT) return Failed();
    if (::rename(from.constData(), to.constData()) != 0) return Failed();
    temporary_.clear();
    return Placed::Done;
}

bool SyncFolder(const QString& folder, QString* error) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (!ok && error) *error = SystemReason(errno);
    if (fd >= 0) ::close(fd);
    return ok;
}

bool IsFatFolder(const QString& folder) {
    const QByteArray type = QStorageInfo(folder).fileSystemType().toLower();
    // vfat, msdos, exfat, and the FUSE ones: fuse.fusefat, fuse.exfat.
    return type.contains("fat") || type == "msdos";
}

QString FatSafeName(const QString& name) {
    static const QString refused = QStringLiteral(":?*\"<>|\\");
    QString safe = name;
    for (QChar& c : safe)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c)) c = QLatin1Char('_');
    // FAT drops a trailing dot or blank: the name would not be the one asked for.
    if (safe.endsWith(QLatin1Char('.')) || safe.endsWith(QLatin1Char(' '))) safe.back() = QLatin1Char('_');
    return safe;
}
