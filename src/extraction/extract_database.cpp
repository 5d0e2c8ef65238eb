// ExtractDatabase: copies CurrentDatabase into WorkDir, lets BugBMP list
// it and write one bitmap per image, and hands the images to the set
// layout. Every check between the steps ends in a failure exit that leaves
// the failure state and a status text.
#include "mainwindow/form1.h"

#include "app/globals.h"
#include "extraction/bugbmp_invocation.h"
#include "extraction/database_file.h"
#include "mainwindow/command_states.h"
#include "mainwindow/progress_painter.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/seam.h"
#include "platform/statusbar.h"
#include "platform/textwindow.h"
#include "platform/toolbar.h"
#include "platform/wildcard.h"
#include "platform/workdir.h"

#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kTitle = QString::fromLatin1(AppTitle);
const QString kQuote = QStringLiteral("\"");
const QString kReportHint =
    QStringLiteral("If you want to report this error to the author, send the whole text of this message");
const QString kNoImages =
    QStringLiteral("No images extracted from database because of an error.");

// Work files are looked up with hidden and system files included.
constexpr Lookup kLookup = Lookup::WithHidden;

bool IsKnownDatabaseName(const QString& storedName) {
    return sk::palm::IsKindFileName(storedName.toStdString());
}

// A work file exists when the look-up finds it under the expected name.
bool WorkFileExists(const QString& name) {
    return Dir(WorkDir + "/" + name, kLookup).toLower() == name;
}

void DeleteWorkFile(const QString& name) {
    if (WorkFileExists(name)) Kill(WorkDir + "/" + name);
}

// The copy of the database goes only while it still bears a database's name.
void DeleteTempDatabase() {
    if (!TempDatabase.isEmpty() && IsKnownDatabaseName(Dir(TempDatabase, kLookup)))
        Kill(TempDatabase);
}

void SetStatus(Form1& f, const QString& text) {
    f.StatusBar->SetSimpleText(text);
    f.StatusBar->Refresh();
}

void FailureExit(Form1& f, const QString& text) { EnterFailureState(&f, text); }

void ReturnToOwnDirectory() {
    ChDir(seam().ExecutableDir());
}

// The count of a total line, as the converter listed it. A count that is
// no whole number, or a line too short to hold one, reads as 0: a report
// without output.
qint64 CountOfTotalLine(const QString& line, bool compressed) {
    const int skip = compressed ? 37 : 39;
    const int length = line.size() - skip - 11;
    if (length < 0) return 0;
    bool ok = false;
    const qint64 count = line.mid(skip, length).trimmed().toLongLong(&ok, 10);
    return ok ? count : 0;
}

// The images shown of a listed count: none for a count of 0 or below,
// the first Form1::kMaxImageNumber of a larger one.
int ShownCount(qint64 listed) {
    if (listed <= 0) return 0;
    return static_cast<int>(std::min<qint64>(listed, Form1::kMaxImageNumber));
}

// Said after the closing count when the database holds more than is shown.
QString ShownCountNote(qint64 listed) {
    if (listed <= Form1::kMaxImageNumber) return QString();
    return QStringLiteral(" The first ") + QString::number(Form1::kMaxImageNumber) +
           QStringLiteral(" of ") + QString::number(listed) + QStringLiteral(" are shown.");
}

// A sketch's line of the report: "  12  160x160  [damaged  ]"name"", the
// name missing for a sketch without one.
bool SketchLineName(const QString& line, int* number, QString* name) {
    static const QRegularExpression sketchLine(
        QStringLiteral("^\\s*([0-9]+)\\s+[0-9]+x[0-9]+(?:\\s+damaged)?(?:\\s+\"(.*)\")?\\s*$"));
    const QRegularExpressionMatch m = sketchLine.match(line);
    if (!m.hasMatch()) return false;
    bool ok = false;
    *number = m.captured(1).toInt(&ok);
    *name = m.captured(2);
    return ok && *number >= 1;
}

// The closing count names at most this many damaged sketches; the status
// bar's tool tip names them all.
constexpr int kDamagedInStatus = 5;
constexpr int kDamagedPerTipLine = 15;

// "199 image(s) extracted from database, 1 damaged (4)."
QString ExtractedStatus(int count, const QList<int>& damaged) {
    const QString extracted = QString::number(count - damaged.size()) + " image(s) extracted from database";
    if (damaged.isEmpty()) return extracted + ".";
    QStringList shown;
    for (int i = 0; i < damaged.size() && i < kDamagedInStatus; ++i) shown << QString::number(damaged[i]);
    if (damaged.size() > kDamagedInStatus) shown << QStringLiteral("...");
    return extracted + ", " + QString::number(damaged.size()) + " damaged (" + shown.join(", ") + ").";
}

// Every damaged sketch, ascending; a run of three or more as "17-20", so
// that a database damaged throughout still gets a tip that fits on screen.
QString DamagedList(const QList<int>& damaged) {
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
    QString list;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) list += (i % kDamagedPerTipLine == 0) ? QStringLiteral(",\n") : QStringLiteral(", ");
        list += parts[i];
    }
    return "Damaged sketches: " + list + ".";
}

}  // namespace

void Form1::ExtractDatabase() {
    // 1. Close the image windows.
    if (ActiveForm() || !ChildForms().empty()) UnloadChildForms();

    // 2. The caption names the database.
    setWindowTitle(kTitle + " - [" + CurrentDatabase + "]");

    // 3. Busy state.
    EnterBusyState(this);

    // 4. An empty status and progress.
    SetStatus(*this, QString());
    ProgressBar->setValue(ProgressBar->minimum());

    // 5. Remove what an earlier extraction left. Only in a work directory
    // that is really ours: never through a link or in someone else's folder.
    const bool workDirUsable = CheckWorkDir(WorkDir) == WorkDirCheck::Usable;
    if (workDirUsable) {
        DeleteWorkFile("~sk_temp.bat");
        DeleteWorkFile("~sk_temp.out");
        DeleteTempDatabase();
        // Every numbered image goes, whatever its number and whoever left
        // it (a session that was killed, too): an image the converter
        // fails to write must never show one of another database.
        RemoveNumberedImages(WorkDir);
    }

    // 6. Check the database: by its header, whatever the file is called.
    const sk::palm::FileLook database = LookAtDatabase(CurrentDatabase);
    if (database.verdict != sk::palm::Verdict::Database) {
        MsgBox(RefusalText(CurrentDatabase, database), QMessageBox::Warning, QMessageBox::Ok,
               kTitle);
        FailureExit(*this, "Please choose a Diddle or DiddleBug database.");
        return;
    }

    // 7. From here on the database is in the recent list.
    UpdateRecentList();

    // 8. The listing begins.
    SetStatus(*this, "Detecting number of images in database.");

    // 9. Copy the database under the file name of its kind: a backup the
    // user renamed is the same database to the converter.
    TempDatabase = WorkDir + "/" + QString::fromLatin1(sk::palm::FileNameOf(database.kind));
    const bool copied = workDirUsable && FileCopy(CurrentDatabase, TempDatabase);

    // 10. Check the copy.
    if (!copied || !IsKnownDatabaseName(Dir(TempDatabase, kLookup))) {
        MsgBox(QStringLiteral("Skribbon could not copy ") + kQuote + CurrentDatabase + kQuote + "." +
                   CRLF + LF + ShortPathBlock() + CRLF + LF + kReportHint + ".",
               QMessageBox::Warning, QMessageBox::Ok, kTitle);
        FailureExit(*this, kNoImages);
        return;
    }

    // 11. The batch file of the listing run.
    WriteListingBatch();
    if (!WorkFileExists("~sk_temp.bat")) {
        MsgBox(QStringLiteral("Skribbon could not write ") + kQuote + WorkDir + "/~sk_temp.bat" +
                   kQuote + "." + CRLF + LF + PathBlock() + CRLF + LF + kReportHint + ".",
               QMessageBox::Warning, QMessageBox::Ok, kTitle);
        FailureExit(*this, kNoImages);
        return;
    }

    // 12. The listing run.
    RunListing();
    if (RunFailed) {
        FailureExit(*this, kNoImages);
        return;
    }

    // 13. Read the report.
    if (!WorkFileExists("~sk_temp.out")) {
        VisibleRetry();
        FailureExit(*this, kNoImages);
        return;
    }
    qint64 listed = 0;  // as the converter listed it: it may be more than is shown
    {
        // UTF-8; CR LF and LF both end a line, and the last needs neither.
        QFile file(WorkDir + "/~sk_temp.out");
        // An unreadable report reads as an empty one.
        const bool readable = file.open(QIODevice::ReadOnly);
        QTextStream report(&file);
        ImageCount = 0;
        QString line;
        while (readable && report.readLineInto(&line)) {
            if (!Like(line, "* Total: * bitmap(s).")) continue;
            // A line that names neither format keeps the previous one.
            if (Like(line, "*Compressed*")) CompressedFormat = true;
            if (Like(line, "*Uncompressed*")) CompressedFormat = false;
            listed = CountOfTotalLine(line, CompressedFormat);
            ImageCount = ShownCount(listed);
            break;  // only the first total line counts
        }
        // The sketches' lines follow the total line: their names become the
        // pictures' tool tips.
        SketchNames.clear();
        while (readable && ImageCount > 0 && report.readLineInto(&line)) {
            int number = 0;
            QString name;
            if (!SketchLineName(line, &number, &name) || number > ImageCount) continue;
            if (SketchNames.size() < number) SketchNames.resize(number);
            SketchNames[number - 1] = name;
        }
    }

    // 14. No count: show the report.
    if (ImageCount <= 0) {
        MsgBox(QStringLiteral("Skribbon could not get output from BugBMP reading ") + kQuote +
                   "~sk_temp.out" + kQuote + "." + CRLF + kQuote + "~sk_temp.out" + kQuote +
                   " will be opened in a text window now to show the output." + CRLF + LF + PathBlock() +
                   CRLF + LF + kReportHint + CRLF + "and the contents of " + kQuote +
                   "~sk_temp.out" + kQuote + ".",
               QMessageBox::Warning, QMessageBox::Ok, kTitle);
        ShowTextWindow(WorkDir + "/~sk_temp.out");
        FailureExit(*this, kNoImages);
        return;
    }

    // 15. Every image shown is extracted, the hundredth as any other.

    // 16. The batch file and the report are done with.
    DeleteWorkFile("~sk_temp.bat");
    DeleteWorkFile("~sk_temp.out");

    // 17. BugBMP writes its images into the current directory.
    ChDir(WorkDir);
    ProgressBar->setMaximum(ImageCount);

    // 18. One run per image; the bound is taken once. The texts change for
    // every image; the screen catches up a few times a second. A sketch the
    // converter cannot write leaves no file: it is counted, and the runs go
    // on; only a converter that cannot be started at all ends them.
    QList<int> damaged;
    {
        const int last = ImageCount;
        ProgressPainter progress(this);
        for (int n = 1; n <= last; ++n) {
            StatusBar->SetSimpleText("Extracting image " + QString::number(n) + " from database.");
            if (progress.Due()) progress.Paint();
            RunPerImage(n);
            if (RunFailed) {
                progress.Paint();
                ReturnToOwnDirectory();
                FailureExit(*this, "Error while extracting images from database.");
                return;
            }
            if (!WorkFileExists(QString::number(n) + ".bmp")) damaged << n;
            ProgressBar->setValue(n);
        }
    }

    // 19. The count, on screen at once: what was written and what was not.
    StatusBar->SetSimpleText(ExtractedStatus(ImageCount, damaged) + ShownCountNote(listed),
                             damaged.isEmpty() ? QString() : DamagedList(damaged));
    StatusBar->Refresh();

    // 20. The copy is no longer needed; TempDatabase keeps its value.
    DeleteTempDatabase();

    // 21. Back to Skribbon's own directory.
    ReturnToOwnDirectory();

    // 22. The sets open from the work directory, which must still be ours.
    // A missing image, the first one too, is shown as a damaged sketch.
    if (CheckWorkDir(WorkDir) != WorkDirCheck::Usable) {
        FailureExit(*this, "Error while loading extracted images.");
        return;
    }
    Gallery()->ComputeSetLayout();
    EnterLoadedState(this);
    Gallery()->ShowImageSet(1, Gallery()->SetSize);
}
