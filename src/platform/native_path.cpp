// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>
#include <unistd.h>

namespace {

bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

QByteArray CurrentFolder() {
    QByteArray buffer(4096, '\0');
    while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
        if (buffer.size() > (1 << 20)) return QByteArray();
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

// The stand-ins of this process and the bytes each stands for.
struct StandIns {
    std::unique_ptr<QTemporaryDir> folder;
    std::map<QString, QByteArray> original;
    int made = 0;
};

StandIns& standIns() {
    static StandIns s;
    return s;
}

// A folder only this user can enter: the runtime folder when there is one.
bool HaveFolder(StandIns& s) {
    if (!s.folder) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty()) base = QDir::tempPath();
        s.folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/skribbon-names-XXXXXX"));
    }
    return s.folder->isValid();
}

}  // namespace

QString PathFromNative(const QByteArray& bytes) {
    if (bytes.isEmpty() || IsUtf8(bytes)) return QString::fromUtf8(bytes);
    const QByteArray whole = bytes.startsWith('/') ? bytes : CurrentFolder() + '/' + bytes;
    StandIns& s = standIns();
    for (const auto& [standIn, original] : s.original)
        if (original == whole) return standIn;
    if (!HaveFolder(s)) return QString();

    // One folder per stand-in: names that differ only in their bytes
    // that are no text look alike.
    const QString folder = s.folder->path() + QLatin1Char('/') + QString::number(++s.made);
    QString name = QFileInfo(QFile::decodeName(whole)).fileName();
    if (name.isEmpty()) name = QStringLiteral("file");
    const QString standIn = folder + QLatin1Char('/') + name;
    if (!QDir().mkdir(folder) ||
        ::symlink(whole.constData(), QFile::encodeName(standIn).constData()) != 0)
        return QString();
    s.original[standIn] = whole;
    return standIn;
}

bool IsStandIn(const QString& path) { return standIns().original.count(path) > 0; }

QString ShownPath(const QString& path) {
    const auto it = standIns().original.find(path);
    return it == standIns().original.end() ? path : QFile::decodeName(it->second);
}

QByteArray NativePath(const QString& path) {
    const auto it = standIns().original.find(path);
    return it == standIns().original.end() ? QFile::encodeName(path) : it->second;
}

QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return QString();
    // The URL keeps the name's bytes percent-encoded; toLocalFile() would
    // read them as UTF-8.
    const QString path =
        PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    // Any regular file: its content decides once it is dropped. (A folder,
    // FIFO or device is not taken; QFileInfo asks stat and opens nothing.)
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}
