// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/export.h"
#include "gallery/export_index.h"

#include "app/build_info.h"
#include "app/session.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/busy.h"
#include "platform/checked_file.h"
#include <QMdiArea>
#include "platform/msgbox.h"
#include "platform/seam.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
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
// A file name has at most 255 bytes: the numbering takes at most 13
// (" (2147483647)") and the type 4 (".png"); 7 more stay free, as they
// always have, so names cut by earlier exports are found again.
constexpr qsizetype kMaxNameBytes = 255 - 7 - 13 - 4;
// Failed files named in the closing message; the rest are counted.
constexpr int kFailuresNamed = 5;
// The index files beside the pictures.
const QString kCsvFile = QStringLiteral("index.csv");
const QString kHtmlFile = QStringLiteral("index.html");

QString PicturesOrHome() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// "Star.png" becomes "Star (2).png", "Star (3).png", ... until free.
QString Numbered(const QString& file, int k) {
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return file.left(dot) + " (" + QString::number(k) + ")" + file.mid(dot);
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

// Anything under the name, a link too, even one that leads nowhere. The
// file system looks the name up: on FAT "star.png" is "Star.png".
bool Present(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Names that a case-folding or normalising file system may take for one.
QString Folded(const QString& file) { return file.normalized(QString::NormalizationForm_C).toCaseFolded(); }

// The file of sketch n before any numbering.
QString BaseFile(const QStringList& sketchNames, int n, bool fat) {
    return SketchFileName(n <= sketchNames.size() ? sketchNames[n - 1] : QString(), n, fat) + ".png";
}

struct Failure {
    QString file;
    QString reason;
};

struct ExportResult {
    int written = 0, skipped = 0;
    std::vector<Failure> failures;  // the pictures', then the index files'
    int indexFailures = 0;
    bool stopped = false;  // Esc, or the program's end, before the last sketch
    QString syncError;  // the disk's, when the files were made safe at the end
};

// Where the export goes and under which names.
struct ExportPlan {
    QString folder;
    bool fat = false;
    std::vector<QString> files;  // one a sketch
    QString csvFile = kCsvFile, htmlFile = kHtmlFile;
    // "Yes": what the folder held under these names is replaced.
    bool replace = false;
    QSet<QString> earlier;  // the folder's names before the export, folded
};

// Puts finished files at their names. The file system has the last word
// on whether a name is taken: a name it holds already, in another letter
// case or normalisation too, goes on to the next free " (N)" of its
// sketch's name. With "Yes" an earlier file is replaced, never one that
// this export wrote.
class Placer {
public:
    explicit Placer(const ExportPlan& plan) : plan_(plan), used_(plan.files.begin(), plan.files.end()) {
        used_ << plan.csvFile << plan.htmlFile;
    }

    CheckedFile::Placed Place(CheckedFile& file, const QString& base, QString* name) {
        for (;;) {
            const QString folded = Folded(*name);
            const bool replace = plan_.replace && plan_.earlier.contains(folded) && !placed_.contains(folded);
            const CheckedFile::Placed result = file.PlaceAs(*name, replace);
            if (result == CheckedFile::Placed::Done) placed_.insert(folded);
            if (result != CheckedFile::Placed::Taken) return result;
            int k = nextNumber_.value(base, 2);
            while (used_.contains(*name = Numbered(base, k))) ++k;
            nextNumber_[base] = k + 1;
            used_.insert(*name);
        }
    }

private:
    const ExportPlan& plan_;
    QSet<QString> used_;    // planned or placed, as written
    QSet<QString> placed_;  // placed by this export, folded
    QHash<QString, int> nextNumber_;
};

// The files to write in folder, one a sketch. Nothing is replaced silently:
// one question for all, and none at all when Cancel is the answer. A link
// counts as a file, wherever it leads.
std::optional<ExportPlan> ExportTargets(const QString& folder, const QStringList& names, int count) {
    const QDir dir(folder);
    ExportPlan plan;
    plan.folder = folder;
    plan.fat = IsFatFolder(folder);
    const auto present = [&dir](const QString& file) { return Present(dir.filePath(file)); };
    plan.files = ExportFileNames(names, count, {}, plan.fat);
    const auto existing = std::count_if(plan.files.begin(), plan.files.end(), present) +
                          present(plan.csvFile) + present(plan.htmlFile);
    if (existing == 0) return plan;
    const int answer = ShowMessage(
        QString::number(existing) + " of the " + QString::number(count + 2) +
            " files to export already exist in\n\"" + folder +
            "\".\n\nYes replaces them; No keeps them and writes the new files under other names.",
        QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kTitle);
    if (answer == QMessageBox::Cancel) return std::nullopt;
    // The sketches of one name take the next free numbers in their order.
    if (answer == QMessageBox::No) {
        plan.files = ExportFileNames(names, count, present, plan.fat);
        // The index files likewise, after the pictures.
        const QSet<QString> pictures(plan.files.begin(), plan.files.end());
        for (QString* index : {&plan.csvFile, &plan.htmlFile}) {
            const QString base = *index;
            for (int k = 2; present(*index) || pictures.contains(*index); ++k) *index = Numbered(base, k);
        }
    }
    plan.replace = answer == QMessageBox::Yes;
    for (const QString& file : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        plan.earlier.insert(Folded(file));
    return plan;
}

// The picture as a PNG, with its text, in memory.
QByteArray EncodePng(const QImage& picture, QString* error) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (writer.write(picture)) return png;
    *error = writer.errorString();
    return QByteArray();
}

// One file of the export: written whole under a temporary name in the
// folder, then renamed. No sync here, nor a start of the write-back (one
// more request to the disk for every small file): the folder's file system
// is synced once at the end.
bool WriteFile(const QByteArray& bytes, CheckedFile& file, QString* error) {
    if (file.Open() && file.Write(bytes) && file.Finish(CheckedFile::Sync::None)) return true;
    *error = file.Error();
    return false;
}

// Writes bytes as the file name (numbered on where the file system holds
// the name): true with the name it got, or a failure counted in result.
bool PlaceFile(const ExportPlan& plan, Placer& placer, const QByteArray& bytes, const QString& base, QString* name,
               ExportResult& result) {
    CheckedFile file(plan.folder);
    QString error;
    if (!WriteFile(bytes, file, &error)) {
        result.failures.push_back({*name, error});
        return false;
    }
    if (placer.Place(file, base, name) == CheckedFile::Placed::Done) return true;
    result.failures.push_back({*name, file.Error()});
    return false;
}

// Each extracted sketch as a PNG file under its name in the folder, then
// the two index files.
ExportResult WriteSketches(Gallery& gallery, const ExportPlan& plan, BusyWork& busy) {
    const Session& session = gallery.session();
    const int count = static_cast<int>(plan.files.size());
    const QStringList& names = session.sketchNames();
    const bugbmp::DatabaseDetails* details = session.details();
    Placer placer(plan);
    ExportResult result;
    std::vector<ExportedSketch> exported;
    exported.reserve(count);
    for (int n = 1; n <= count; ++n) {
        emit gallery.exportProgress(n, count);
        ExportedSketch sketch;
        sketch.number = n;
        sketch.name = n <= names.size() ? names[n - 1] : QString();
        // The converter writes bitmaps: anything else under the name does
        // not read. A damaged sketch has none.
        QImageReader reader(session.workDir() + "/" + QString::number(n) + ".bmp", "bmp");
        QImage picture = reader.read();
        if (picture.isNull()) {
            ++result.skipped;
            sketch.damaged = true;
            exported.push_back(std::move(sketch));
            continue;
        }
        picture = picture.convertToFormat(QImage::Format_Mono);
        SetPictureText(picture, sketch.name, details, DetailsOf(details, n));
        QString file = plan.files[n - 1], error;
        const QByteArray png = EncodePng(picture, &error);
        if (png.isEmpty()) {
            result.failures.push_back({file, error});
        } else if (PlaceFile(plan, placer, png, BaseFile(names, n, plan.fat), &file, result)) {
            ++result.written;
            sketch.file = file;
            sketch.png = png;
            sketch.size = picture.size();
        }
        exported.push_back(std::move(sketch));
        if (busy.StopRequested()) {
            result.stopped = n < count;
            break;
        }
    }
    QString csv = plan.csvFile, html = plan.htmlFile;
    result.indexFailures += !PlaceFile(plan, placer, IndexCsv(exported, details), kCsvFile, &csv, result);
    result.indexFailures += !PlaceFile(plan, placer, IndexHtml(exported, details, QFileInfo(session.database()).fileName()),
                                       kHtmlFile, &html, result);
    // Success means on the disk: one sync of the folder's file system
    // writes the data and names of all the files in one pass, where a sync
    // of each file would wait for the disk once a file.
    if (result.written > 0 || result.indexFailures < 2) SyncFolder(plan.folder, &result.syncError);
    return result;
}

// What was written stays; no file is half written. The first failures by
// name, then the counts.
void ShowExportFailures(const QString& folder, const ExportResult& result, const QString& failed,
                        const QString& skippedText) {
    const std::vector<Failure>& failures = result.failures;
    QString list;
    for (size_t i = 0; i < failures.size() && i < kFailuresNamed; ++i)
        list += "\"" + failures[i].file + "\" (" + failures[i].reason + ").\n";
    if (failures.size() > kFailuresNamed)
        list += "and " + QString::number(failures.size() - kFailuresNamed) + " more.\n";
    if (!result.syncError.isEmpty())
        list += "The disk reported an error when the files were saved (" + result.syncError + ").\n";
    QString counts = QString::number(result.written) + " sketch(es) were " +
                     (result.syncError.isEmpty() ? "exported" : "written, but may not be whole on the disk");
    if (failures.size() > static_cast<size_t>(result.indexFailures)) counts += ", " + failed;
    if (result.skipped > 0) counts += ", " + skippedText;
    ShowMessage(QStringLiteral("Skribbon could not write into the folder") + "\n\"" + folder + "\":\n" +
                    list + "\n" + counts + ".",
                QMessageBox::Warning, QMessageBox::Ok, kTitle);
}

// The result on the status bar, and in a message when files failed.
void ReportExport(Gallery& gallery, const QString& folder, const ExportResult& result) {
    const QString failed =
        QString::number(static_cast<int>(result.failures.size()) - result.indexFailures) + " could not be written";
    const QString skippedText = QString::number(result.skipped) + " skipped (no readable image)";
    QString status = result.syncError.isEmpty()
                         ? QString::number(result.written) + " sketch(es) exported to " + folder
                         : QString::number(result.written) + " sketch(es) written to " + folder +
                               " but not saved safely (" + result.syncError + ")";
    if (result.failures.size() > static_cast<size_t>(result.indexFailures)) status += ", " + failed;
    if (result.skipped > 0) status += ", " + skippedText;
    if (result.stopped) status = "Export stopped: " + status;
    emit gallery.exportDone(status + ".");
    if (!result.failures.empty() || !result.syncError.isEmpty())
        ShowExportFailures(folder, result, failed, skippedText);
}

}  // namespace

QString SketchFileName(const QString& sketchName, int number, bool fat) {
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
    if (name.isEmpty()) return "Sketch " + QString::number(number);
    return fat ? FatSafeName(name) : name;
}

std::vector<QString> ExportFileNames(const QStringList& sketchNames, int count,
                                     const std::function<bool(const QString&)>& taken, bool fat) {
    std::vector<QString> files;
    QSet<QString> used;
    auto inUse = [&](const QString& file) { return used.contains(file) || (taken && taken(file)); };
    // Where the search for a free number goes on for each name: a
    // database of hundreds of "Untitled" must not test them all again.
    QHash<QString, int> nextNumber;
    for (int n = 1; n <= count; ++n) {
        const QString base = BaseFile(sketchNames, n, fat);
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
    const QString folder = seam().ChooseFolder(area_->window(), QStringLiteral("Export All Sketches"),
                                               lastExportFolder_.isEmpty() ? PicturesOrHome() : lastExportFolder_);
    emit dialogClosed();
    if (folder.isEmpty()) return;
    lastExportFolder_ = folder;

    const std::optional<ExportPlan> plan =
        ExportTargets(folder, session_.sketchNames(), session_.imageCount());
    if (!plan) return;
    // Busy meanwhile; afterwards everything is as it was.
    emit exportBegun(static_cast<int>(plan->files.size()));
    ExportResult result;
    {
        // Input meanwhile is dropped; Esc stops after the picture in hand.
        BusyWork busy(area_->window());
        result = WriteSketches(*this, *plan, busy);
        if (busy.ExitRequested()) return;  // the program ends: nothing more to say
    }
    ReportExport(*this, folder, result);
}
