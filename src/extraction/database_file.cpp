// SPDX-License-Identifier: GPL-3.0-or-later
#include "extraction/database_file.h"

#include "platform/msgbox.h"
#include "platform/native_path.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

#include <cstring>

using sk::palm::FileLook;
using bugbmp::Kind;
using sk::palm::Verdict;

namespace {

const QString kQuote = QStringLiteral("\"");

// "4.0 GiB (4294967296 bytes)": the units a file manager shows, and the
// exact count.
QString SizeText(quint64 bytes) {
    // The C locale keeps the decimal point and unit names the same for every user: 1536 bytes
    // reads "1.5 KiB (1536 bytes)".
    return QLocale::c().formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeIecFormat) +
           QStringLiteral(" (") + QString::number(bytes) + QStringLiteral(" bytes)");
}

}  // namespace

FileLook LookAtDatabase(const QString& path) {
    // The look-up takes the name as the file system's bytes, so the QString is encoded first.
    return sk::palm::LookAtFile(QFile::encodeName(path).toStdString());
}

// The path is only quoted in the text, not opened, so a caller may pass a display form of it, as
// checkDatabase does with ShownPath. The reason comes from look alone.
QString RefusalText(const QString& path, const FileLook& look) {
    const QString quoted = kQuote + path + kQuote;
    switch (look.verdict) {
    case Verdict::Database:
        return QString();
    case Verdict::Missing:
        return QStringLiteral("The database:") + "\n" + quoted + "\n" +
               QStringLiteral("does not exist anymore.");
    case Verdict::TooLarge:
        // The size can round to the same figure as the limit when it is barely above it; the exact
        // byte count then still shows the difference.
        return QStringLiteral("The file:") + "\n" + quoted + "\n" +
               QStringLiteral("is too large to be a Diddle or DiddleBug database.") + "\n" +
               QStringLiteral("Its size is ") + SizeText(look.size) +
               QStringLiteral("; Skribbon opens files of up to ") +
               QLocale::c().formattedDataSize(sk::palm::kMaxDatabaseBytes, 0,
                                              QLocale::DataSizeIecFormat) +
               QStringLiteral(".");
    case Verdict::Unreadable:
        // Uses the error number kept in look, since errno may have changed after the look.
        return QStringLiteral("The file:") + "\n" + quoted + "\n" +
               QStringLiteral("is not a Diddle or DiddleBug database.") + "\n" +
               QStringLiteral("It cannot be read: ") + QString::fromLocal8Bit(std::strerror(look.error)) +
               QStringLiteral(".");
    // These share the plain refusal below the switch. With no default label, a compiler can warn
    // when a new verdict has no case.
    case Verdict::NotAFile:
    case Verdict::TooShort:
    case Verdict::OtherType:
        break;
    }
    return QStringLiteral("The file:") + "\n" + quoted + "\n" +
           QStringLiteral("is not a Diddle or DiddleBug database.");
}

QString DraggedDatabase(const QMimeData* data) {
    // The picture windows take a drop as the main window does: by the
    // name's own bytes, so a name that is no UTF-8 still opens.
    return DroppedFile(data);
}
