#include "gallery/export.h"

#include "app/globals.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTitle = QString::fromLatin1(AppTitle);
constexpr int kMaxNameLength = 100;
// A file name has at most 255 bytes. QSaveFile's temporary name adds 7
// (".XXXXXX") to the final one, the numbering at most 13
// (" (2147483647)") and the type 4 (".png").
constexpr qsizetype kMaxNameBytes = 255 - 7 - 13 - 4;
// Failed files named in the closing message; the rest are counted.
constexpr int kFailuresNamed = 5;

QString PicturesOrHome() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// "Star.png" becomes "Star (2).png", "Star (3).png", ... until free.
QString Numbered(const QString& file, int k) {
    const QString stem = file.chopped(4);  // without ".png"
    return stem + " (" + QString::number(k) + ").png";
}

// The longest start of `name` within both limits that ends between two
// characters: a letter and its accents, or the two halves of a pair,
// stay together.
QString Shortened(const QString& name) {
    if (name.size() <= kMaxNameLength && name.toUtf8().size() <= kMaxNameBytes) return name;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0, bytes = 0;
    for (qsizetype from = 0, to; (to = boundaries.toNextBoundary()) > 0; from = to) {
        bytes += QStringView(name).sliced(from, to - from).toUtf8().size();
        if (to > kMaxNameLength || bytes > kMaxNameBytes) break;
        cut = to;
    }
    return name.left(cut);
}

// Anything under the name, a link too, even one that leads nowhere.
bool Present(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool IsLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Written whole into a new file of its own (QSaveFile's temporary) and
// renamed over the name: never half a picture under the sketch's name,
// and no file already in the folder is opened for writing. (QSaveFile
// syncs each file to the disk before the rename.)
bool WritePng(const QImage& picture, const QString& path, QString* error) {
    // QSaveFile would follow a link and replace what it leads to: the link
    // itself goes, its target is never touched.
    if (IsLink(path) && ::unlink(QFile::encodeName(path).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QSaveFile file(path);
    // Never into the file itself when no temporary can be made.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(picture.convertToFormat(QImage::Format_Mono))) {
        *error = writer.error() != QImageWriter::DeviceError ? writer.errorString() : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

struct Failure {
    QString file;
    QString reason;
};

struct ExportResult {
    int written = 0, skipped = 0;
    std::vector<Failure> failures;
};

// The files to write in folder, one a sketch. Nothing is replaced silently:
// one question for all, and none at all when Cancel is the answer. A link
// counts as a file, wherever it leads.
std::optional<std::vector<QString>> ExportTargets(const QString& folder, const QStringList& names, int count) {
    const QDir dir(folder);
    const auto present = [&dir](const QString& file) { return Present(dir.filePath(file)); };
    std::vector<QString> files = ExportFileNames(names, count);
    const auto existing = std::count_if(files.begin(), files.end(), present);
    if (existing == 0) return files;
    const int answer = MsgBox(
        QString::number(existing) + " of the " + QString::number(count) + " files to export already exist in" +
            CRLF + "\"" + folder + "\"." + CRLF + LF +
            "Yes replaces them; No keeps them and writes the new files under other names.",
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kTitle);
    if (answer == QMessageBox::Cancel) return std::nullopt;
    // The sketches of one name take the next free numbers in their order.
    if (answer == QMessageBox::No) files = ExportFileNames(names, count, present);
    return files;
}

// Each extracted sketch as a PNG file under its name in dir.
ExportResult WriteSketches(GalleryHost& host, const QDir& dir, const std::vector<QString>& files) {
    const int count = static_cast<int>(files.size());
    ExportResult result;
    for (int n = 1; n <= count; ++n) {
        host.ExportProgress(n, count);
        // The converter writes bitmaps: anything else under the name does
        // not read. A damaged sketch has none.
        QImageReader reader(WorkDir + "/" + QString::number(n) + ".bmp", "bmp");
        const QImage picture = reader.read();
        QString error;
        if (picture.isNull()) ++result.skipped;
        else if (WritePng(picture, dir.filePath(files[n - 1]), &error)) ++result.written;
        else result.failures.push_back({files[n - 1], error});
    }
    return result;
}

// What was written stays; no file is half written. The first failures by
// name, then the counts.
void ShowExportFailures(const QString& folder, const ExportResult& result, const QString& failed,
                        const QString& skippedText) {
    const std::vector<Failure>& failures = result.failures;
    QString list;
    for (size_t i = 0; i < failures.size() && i < kFailuresNamed; ++i)
        list += "\"" + failures[i].file + "\" (" + failures[i].reason + ")." + CRLF;
    if (failures.size() > kFailuresNamed)
        list += "and " + QString::number(failures.size() - kFailuresNamed) + " more." + CRLF;
    QString counts = QString::number(result.written) + " sketch(es) were exported, " + failed;
    if (result.skipped > 0) counts += ", " + skippedText;
    MsgBox(QStringLiteral("Skribbon could not write into the folder") + CRLF + "\"" + folder + "\":" + CRLF +
               list + LF + counts + ".",
           QMessageBox::Warning, QMessageBox::Ok, kTitle);
}

// The result on the status bar, and in a message when files failed.
void ReportExport(GalleryHost& host, const QString& folder, const ExportResult& result) {
    const QString failed = QString::number(result.failures.size()) + " could not be written";
    const QString skippedText = QString::number(result.skipped) + " skipped (no readable image)";
    QString status = QString::number(result.written) + " sketch(es) exported to " + folder;
    if (!result.failures.empty()) status += ", " + failed;
    if (result.skipped > 0) status += ", " + skippedText;
    host.ExportDone(status + ".");
    if (!result.failures.empty()) ShowExportFailures(folder, result, failed, skippedText);
}

}  // namespace

QString SketchFileName(const QString& sketchName, int number) {
    QString name;
    name.reserve(sketchName.size());
    for (const QChar c : sketchName) {
        const bool control = c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
        name += c == QLatin1Char('/') || c.isNull() || control ? QLatin1Char('_') : c;
    }
    name = name.trimmed();
    // Hidden, or taken for an option by the next program that gets it.
    if (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-'))) name[0] = QLatin1Char('_');
    name = Shortened(name).trimmed();
    return name.isEmpty() ? "Sketch " + QString::number(number) : name;
}

std::vector<QString> ExportFileNames(const QStringList& sketchNames, int count,
                                     const std::function<bool(const QString&)>& taken) {
    std::vector<QString> files;
    QSet<QString> used;
    auto inUse = [&](const QString& file) { return used.contains(file) || (taken && taken(file)); };
    // Where the search for a free number goes on for each name: a
    // database of hundreds of "Untitled" must not test them all again.
    QHash<QString, int> nextNumber;
    for (int n = 1; n <= count; ++n) {
        const QString base = SketchFileName(n <= sketchNames.size() ? sketchNames[n - 1] : QString(), n) + ".png";
        QString file = base;
        if (inUse(file)) {
            int k = nextNumber.value(base, 2);
            while (inUse(file = Numbered(base, k))) ++k;
            nextNumber[base] = k + 1;
        }
        used.insert(file);
        files.push_back(file);
    }
    return files;
}

void Gallery::ExportAllSketches() {
    // The folder: the user's pictures the first time, then the last one.
    const QString folder = seam().ChooseFolder(frame_, QStringLiteral("Export All Sketches"),
                                               LastExportFolder.isEmpty() ? PicturesOrHome() : LastExportFolder);
    host_.DialogClosed();
    if (folder.isEmpty()) return;
    LastExportFolder = folder;

    const std::optional<std::vector<QString>> files =
        ExportTargets(folder, host_.ExtractedSketchNames(), host_.ExtractedImageCount());
    if (!files) return;
    // Busy meanwhile; afterwards everything is as it was.
    host_.ExportBegun(static_cast<int>(files->size()));
    const ExportResult result = WriteSketches(host_, QDir(folder), *files);
    ReportExport(host_, folder, result);
}
