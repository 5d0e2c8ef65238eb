// SPDX-License-Identifier: GPL-3.0-or-later
#include "extraction/extraction.h"

#include "app/build_info.h"
#include "app/session.h"
#include "core/palm_header.h"
#include "extraction/bugbmp_invocation.h"
#include "extraction/database_file.h"
#include "platform/busy.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/native_path.h"
#include "platform/process.h"
#include "platform/textwindow.h"
#include "platform/workdir.h"
#include "bugbmp/report.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kTitle = QString::fromLatin1(AppTitle);
const QString kQuote = QStringLiteral("\"");
const QString kReportHint =
    QStringLiteral("If you want to report this error to the author, send the whole text of this message");
const QString kNoImages =
    QStringLiteral("No images extracted from database because of an error.");

bool IsKnownDatabaseName(const QString& storedName) {
    return sk::palm::IsKindFileName(storedName.toStdString());
}

// A work file exists when it is a file (links followed).
bool WorkFileExists(const Session& s, const QString& name) { return QFileInfo(s.workDir() + "/" + name).isFile(); }

void DeleteWorkFile(const Session& s, const QString& name) {
    if (WorkFileExists(s, name)) QFile::remove(s.workDir() + "/" + name);
}

// The copy of the database goes only while it still bears a database's name.
void DeleteTempDatabase(const Session& s) {
    const QFileInfo copy(s.workCopy());
    if (!s.workCopy().isEmpty() && copy.isFile() && IsKnownDatabaseName(copy.fileName()))
        QFile::remove(s.workCopy());
}

// The images shown of a listed count: none for a count of 0 or below,
// the first Session::kMaxImageNumber of a larger one.
int ShownCount(qint64 listed) {
    if (listed <= 0) return 0;
    return static_cast<int>(std::min<qint64>(listed, Session::kMaxImageNumber));
}

// Said after the closing count when the database holds more than is shown.
QString ShownCountNote(qint64 listed) {
    if (listed <= Session::kMaxImageNumber) return QString();
    return QStringLiteral(" The first ") + QString::number(Session::kMaxImageNumber) +
           QStringLiteral(" of ") + QString::number(listed) + QStringLiteral(" are shown.");
}

// The closing count names at most this many damaged sketches or runs of
// them; the status bar's tool tip names them all.
constexpr int kDamagedInStatus = 5;
constexpr int kDamagedPerTipLine = 15;

// Every damaged sketch, ascending; a run of three or more as "17-20", so
// that a database damaged throughout (a backup cut off) still gets a text
// that fits.
QStringList DamagedParts(const QList<int>& damaged) {
    QStringList parts;
    for (qsizetype i = 0; i < damaged.size();) {
        qsizetype end = i;
        while (end + 1 < damaged.size() && damaged[end + 1] == damaged[end] + 1) ++end;
        if (end - i >= 2) {
            parts << QString::number(damaged[i]) + "-" + QString::number(damaged[end]);
        } else {
            for (qsizetype k = i; k <= end; ++k) parts << QString::number(damaged[k]);
        }
        i = end + 1;
    }
    return parts;
}

// "199 image(s) extracted from database, 1 damaged (4).",
// "177 image(s) extracted from database, 73 damaged (178-250)."
QString ExtractedStatus(int count, const QList<int>& damaged) {
    const QString extracted = QString::number(count - damaged.size()) + " image(s) extracted from database";
    if (damaged.isEmpty()) return extracted + ".";
    QStringList shown = DamagedParts(damaged);
    if (shown.size() > kDamagedInStatus) {
        shown.erase(shown.begin() + kDamagedInStatus, shown.end());
        shown << QStringLiteral("...");
    }
    return extracted + ", " + QString::number(damaged.size()) + " damaged (" + shown.join(", ") + ").";
}

// The status bar's tool tip: every damaged sketch, fifteen to a line.
QString DamagedList(const QList<int>& damaged) {
    const QStringList parts = DamagedParts(damaged);
    QString list;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) list += (i % kDamagedPerTipLine == 0) ? QStringLiteral(",\n") : QStringLiteral(", ");
        list += parts[i];
    }
    return "Damaged sketches: " + list + ".";
}

// The work folder's own answer to a write of a picture's size: "" when it
// takes one, else the system's reason ("No space left on device").
QString WorkFolderWriteError(const Session& s) {
    const QByteArray probe = QFile::encodeName(s.workDir() + "/~sk_probe.out");
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
    static const char block[4096] = {};
    int error = 0;
    for (int written = 0; written < 16 * 4096 && error == 0;) {
        const ssize_t w = ::write(fd, block, sizeof block);
        if (w < 0 && errno != EINTR) error = errno;
        if (w > 0) written += static_cast<int>(w);
    }
    ::close(fd);
    ::unlink(probe.constData());
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

// A work folder that takes no more files: the user must make room, the
// database is not to blame.
void ShowWorkFolderFull(const Session& s, const QString& what, QString reason) {
    if (reason.isEmpty()) reason = QStringLiteral("the converter could not write into it");
    ShowMessage(QStringLiteral("The work folder:\n") + kQuote + s.workDir() + kQuote + "\n" +
               QStringLiteral("cannot take ") + what + QStringLiteral(": ") + reason + ".\n\n" +
               QStringLiteral("Please make room there and open the database again."),
           QMessageBox::Warning, QMessageBox::Ok, kTitle);
}

// Removes what an earlier extraction left, only in a work directory that
// is really ours: never through a link or in someone else's folder.
// Returns whether it is.
bool ClearWorkDir(const Session& s) {
    if (CheckWorkDir(s.workDir()) != WorkDirCheck::Usable) return false;
    DeleteWorkFile(s, "~sk_temp.bat");
    DeleteWorkFile(s, "~sk_temp.out");
    DeleteTempDatabase(s);
    // Every numbered image goes, whatever its number and whoever left it
    // (a session that was killed, too): an image the converter fails to
    // write must never show one of another database.
    RemoveNumberedImages(s.workDir());
    return true;
}

// Whether run n left its picture: a plain file of the very name the
// converter writes (no look-up through the whole folder, which holds
// thousands of pictures by the end).
bool PictureWritten(const Session& s, int n) {
    struct stat st {};
    const QByteArray path = QFile::encodeName(s.workDir() + "/" + QString::number(n) + ".bmp");
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString ExtractingText(int n) {
    return "Extracting image " + QString::number(n) + " from database.";
}

// How long a wait for a run lasts before the event loop is looked at.
constexpr int kRunWaitMs = 16;

// The sketches' lines follow the total line: their names become the
// pictures' tool tips.
QStringList ReadSketchNames(QTextStream& report, int imageCount) {
    QStringList names;
    QString line;
    while (report.readLineInto(&line)) {
        const std::optional<bugbmp::report::SketchEntry> entry =
            bugbmp::report::ReadSketchLine(line.toStdString());
        if (!entry || entry->number > imageCount) continue;
        if (names.size() < entry->number) names.resize(entry->number);
        names[entry->number - 1] = QString::fromStdString(entry->name);
    }
    return names;
}

// In process, from the copy the listing read: the converter's report
// carries the names only. Nothing for a database without images.
std::shared_ptr<const bugbmp::DatabaseDetails> ReadSketchDetails(const Session& s) {
    if (s.imageCount() <= 0 || s.workCopy().isEmpty()) return nullptr;
    auto details = std::make_shared<bugbmp::DatabaseDetails>();
    std::string reason;
    if (!bugbmp::ReadDetailsFile(QFile::encodeName(s.workCopy()).toStdString(), *details, reason)) return nullptr;
    return details;
}

}  // namespace

// How the per-image runs ended.
struct Extraction::ImageRuns {
    enum class End { Done, CannotStart, NotWritable, Stopped, Exit };
    End end = End::Done;
    int ended = 0;          // runs ended: those of images 1 to `ended`
    QList<int> damaged;     // of those, the sketches with no picture, ascending
    StartError startError = StartError::None;  // CannotStart: why
};

Extraction::Extraction(Session& session, QWidget* window, QObject* parent)
    : QObject(parent), session_(session), window_(window) {}

Extraction::~Extraction() = default;

// --- The steps of an extraction --------------------------------------------
// Each step that can fail ends in failed() itself and returns false (or
// nothing); run() then stops.

// The database is known by its header, whatever the file is called.
bool Extraction::checkDatabase(const sk::palm::FileLook& database) {
    if (database.verdict == sk::palm::Verdict::Database) return true;
    ShowMessage(RefusalText(ShownPath(session_.database()), database), QMessageBox::Warning, QMessageBox::Ok,
                kTitle);
    emit failed(QStringLiteral("Please choose a Diddle or DiddleBug database."));
    return false;
}

// The listing begins with a copy of the database under the file name of
// its kind: a backup the user renamed is the same database to the
// converter.
bool Extraction::copyDatabase(bugbmp::Kind kind, bool workDirUsable) {
    emit statusChanged(QStringLiteral("Detecting number of images in database."), QString());
    Session& s = session_;
    s.setWorkCopy(s.workDir() + "/" + QString::fromLatin1(sk::palm::FileNameOf(kind)));
    const bool copied = workDirUsable && CopyFileWhole(s.database(), s.workCopy());
    if (copied && QFileInfo(s.workCopy()).isFile()) return true;
    ShowMessage(QStringLiteral("Skribbon could not copy ") + kQuote + ShownPath(s.database()) + kQuote +
                    ".\n\n" + ShortPathBlock(s) + "\n\n" + kReportHint + ".",
                QMessageBox::Warning, QMessageBox::Ok, kTitle);
    emit failed(kNoImages);
    return false;
}

// The listing run, from its batch file; it writes the report.
bool Extraction::listImages() {
    const Session& s = session_;
    WriteListingBatch(s);
    if (!WorkFileExists(s, "~sk_temp.bat")) {
        ShowMessage(QStringLiteral("Skribbon could not write ") + kQuote + s.workDir() + "/~sk_temp.bat" + kQuote +
                        ".\n\n" + PathBlock(s) + "\n\n" + kReportHint + ".",
                    QMessageBox::Warning, QMessageBox::Ok, kTitle);
        emit failed(kNoImages);
        return false;
    }
    if (RunListing(s)) return true;
    emit failed(kNoImages);
    return false;
}

// The first total line of the report sets the image count and the format.
// Returns the count as the converter listed it (it may be more than is
// shown), or nothing for a report without a usable total line.
std::optional<qint64> Extraction::readTotalLine(QTextStream& report) {
    QString line;
    while (report.readLineInto(&line)) {
        const std::string text = line.toStdString();
        if (!bugbmp::report::IsTotalLine(text)) continue;
        // A line that names neither format keeps the previous one.
        if (const std::optional<bool> compressed = bugbmp::report::FormatOfTotalLine(text))
            session_.setCompressedFormat(*compressed);
        const std::optional<qint64> listed =
            bugbmp::report::CountOfTotalLine(text, session_.compressedFormat());
        session_.setImageCount(ShownCount(listed.value_or(0)));
        return listed;
    }
    return std::nullopt;
}

// Reads the image count, the format and the sketches' names from the report.
// UTF-8; CR LF and LF both end a line, and the last needs neither. An
// unreadable report reads as one without a total line.
std::optional<qint64> Extraction::readReportFile() {
    Session& s = session_;
    QFile file(s.workDir() + "/~sk_temp.out");
    const bool readable = file.open(QIODevice::ReadOnly);
    QTextStream report(&file);
    s.setImageCount(0);
    const std::optional<qint64> listed = readable ? readTotalLine(report) : std::nullopt;
    s.setSketchNames(readable && s.imageCount() > 0 ? ReadSketchNames(report, s.imageCount()) : QStringList());
    s.setDetails(ReadSketchDetails(s));
    return listed;
}

// The report of the listing run: the count as listed, or nothing when
// there is no report (the run is retried where it can be seen), when the
// database holds no sketch, or when the report has no count (the report is
// shown).
std::optional<qint64> Extraction::readReport() {
    const Session& s = session_;
    const bool reportThere = WorkFileExists(s, "~sk_temp.out");
    std::optional<qint64> listed = reportThere ? readReportFile() : std::nullopt;
    if (!listed) {
        // A report cut short or never written by a folder that is full.
        const QString full = WorkFolderWriteError(s);
        if (!full.isEmpty()) {
            ShowWorkFolderFull(s, QStringLiteral("the converter's report"), full);
            emit failed(kNoImages);
            return std::nullopt;
        }
    }
    if (!reportThere) {
        VisibleRetry(s);
        emit failed(kNoImages);
        return std::nullopt;
    }
    if (listed && *listed > 0) return listed;
    if (listed && *listed == 0) {
        // The converter read the database and found nothing to extract.
        emit failed(QStringLiteral("The database holds no sketches."));
        return std::nullopt;
    }
    ShowMessage(QStringLiteral("Skribbon could not get output from BugBMP reading ") + kQuote + "~sk_temp.out" +
                    kQuote + ".\n" + kQuote + "~sk_temp.out" + kQuote +
                    " will be opened in a text window now to show the output.\n\n" + PathBlock(s) + "\n\n" +
                    kReportHint + "\nand the contents of " + kQuote + "~sk_temp.out" + kQuote + ".",
                QMessageBox::Warning, QMessageBox::Ok, kTitle);
    ShowTextWindow(s.workDir() + "/~sk_temp.out");
    emit failed(kNoImages);
    return std::nullopt;
}

// The per-image runs, in the work directory, where BugBMP writes its
// images: up to ParallelJobs() at once, started in the order of their
// numbers, the hundredth as any other. The bound is taken once. A sketch
// the converter cannot write leaves no file: it is counted, and the runs
// go on. A converter that cannot be started, a work folder that takes no
// more, Esc or the program's end start no more runs; those already started
// end first.
Extraction::ImageRuns Extraction::runEachSketch(BusyWork& busy) {
    // The batch file and the report are done with.
    const Session& s = session_;
    DeleteWorkFile(s, "~sk_temp.bat");
    DeleteWorkFile(s, "~sk_temp.out");
    const int last = s.imageCount();
    const int jobs = ParallelJobs();
    emit runsBegun(last, ExtractingText(1));

    ImageRuns result;
    ParallelRuns runs(s.workDir());
    // Esc pressed while the listing ran counts too.
    busy.LookNow();
    bool starting = !busy.StopRequested();
    if (!starting) result.end = ImageRuns::End::Stopped;
    for (int next = 1;;) {
        while (starting && next <= last && runs.Running() < jobs) {
            if (const StartError error = runs.Start(PerImageCommandLine(s, next), next);
                error != StartError::None) {
                // No run starts in a work directory that has gone; telling
                // so is the loading's, as for the runs already started there.
                if (CheckWorkDir(s.workDir()) != WorkDirCheck::Usable) {
                    starting = false;
                    break;
                }
                result.end = ImageRuns::End::CannotStart;
                result.startError = error;
                starting = false;
                break;
            }
            ++next;
        }
        if (runs.Running() == 0) break;
        int n = 0, code = 0;
        if (runs.WaitForOne(kRunWaitMs, &n, &code)) {
            ++result.ended;
            if (code == bugbmp::kOutputNotWritable) {
                if (result.end == ImageRuns::End::Done) result.end = ImageRuns::End::NotWritable;
                starting = false;
            } else if (!PictureWritten(s, n)) {
                result.damaged << n;
            }
            emit runsProgressed(result.ended, result.ended < last ? ExtractingText(result.ended + 1) : QString());
        }
        if (busy.StopRequested() && starting) {
            starting = false;
            result.end = ImageRuns::End::Stopped;
        }
    }
    if (busy.ExitRequested()) result.end = ImageRuns::End::Exit;
    std::sort(result.damaged.begin(), result.damaged.end());
    emit runsEnded();
    return result;
}

// The end of the runs that shows nothing: false after failed(), or when
// the program is to end.
bool Extraction::runsLeaveImages(const ImageRuns& runs) {
    switch (runs.end) {
    case ImageRuns::End::Done:
        return true;
    case ImageRuns::End::Stopped:
        if (runs.ended > 0) return true;
        emit failed("Extraction stopped: 0 of " + QString::number(session_.imageCount()) + " images extracted.");
        return false;
    case ImageRuns::End::CannotStart:
        ShowRunError(session_, runs.startError);
        break;
    case ImageRuns::End::NotWritable:
        ShowWorkFolderFull(session_, QStringLiteral("the extracted images"), WorkFolderWriteError(session_));
        break;
    case ImageRuns::End::Exit:
        return false;
    }
    emit failed(QStringLiteral("Error while extracting images from database."));
    return false;
}

// The count, on screen at once: what was written and what was not, or how
// far the runs came before Esc stopped them. Then the copy goes (the
// session keeps its path).
void Extraction::endExtraction(qint64 listed, const ImageRuns& runs) {
    Session& s = session_;
    QString status = ExtractedStatus(s.imageCount(), runs.damaged) + ShownCountNote(listed);
    if (runs.end == ImageRuns::End::Stopped) {
        status = "Extraction stopped: " + QString::number(runs.ended) + " of " +
                 QString::number(s.imageCount()) + " images extracted.";
        s.setImageCount(runs.ended);
    }
    emit statusChanged(status, runs.damaged.isEmpty() ? QString() : DamagedList(runs.damaged));
    DeleteTempDatabase(s);
}

void Extraction::run() {
    // Input given meanwhile is dropped; Esc stops the runs, the close box
    // and the end signals end the program once they have ended.
    BusyWork busy(window_);
    emit begun();
    const bool workDirUsable = ClearWorkDir(session_);
    const sk::palm::FileLook database = LookAtDatabase(session_.database());
    if (!checkDatabase(database)) return;
    emit databaseAccepted();

    if (!copyDatabase(database.kind, workDirUsable)) return;
    if (!listImages()) return;
    const std::optional<qint64> listed = readReport();
    if (!listed) return;
    const ImageRuns runs = runEachSketch(busy);
    if (!runsLeaveImages(runs)) return;
    endExtraction(*listed, runs);

    // The sets open from the work directory, which must still be ours. A
    // missing image, the first one too, is shown as a damaged sketch.
    if (CheckWorkDir(session_.workDir()) != WorkDirCheck::Usable) {
        emit failed(QStringLiteral("Error while loading extracted images."));
        return;
    }
    emit finished();
}
