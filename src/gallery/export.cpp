#include "gallery/export.h"

#include "app/globals.h"
#include "gallery/frmimage.h"
#include "mainwindow/command_states.h"
#include "mainwindow/command_table.h"
#include "mainwindow/form1.h"
#include "mainwindow/progress_painter.h"
#include "platform/menus.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QProgressBar>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

const QString kTitle = QString::fromLatin1(AppTitle);
constexpr int kMaxNameLength = 100;

QString PicturesOrHome() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// "Star.png" becomes "Star (2).png", "Star (3).png", ... until free.
QString Numbered(const QString& file, int k) {
    const QString stem = file.chopped(4);  // without ".png"
    return stem + " (" + QString::number(k) + ").png";
}

// Written whole under a temporary name in the same folder and renamed:
// never half a picture under the sketch's name. (Not synced to the disk
// for each file: that made an export of thousands of sketches crawl.)
bool WritePng(const QImage& picture, const QString& path, QString* error) {
    const QString part = QFileInfo(path).absolutePath() + QStringLiteral("/.") +
                         QFileInfo(path).fileName() + QStringLiteral(".part");
    QFile temp(part);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = temp.errorString();
        return false;
    }
    QImageWriter writer(&temp, "png");
    const bool written = writer.write(picture.convertToFormat(QImage::Format_Mono)) && temp.flush();
    temp.close();
    if (!written || ::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = written ? QString::fromLocal8Bit(std::strerror(errno))
                         : (writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                          : temp.errorString());
        temp.remove();
        return false;
    }
    return true;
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
    name = name.left(kMaxNameLength).trimmed();
    return name.isEmpty() ? "Sketch " + QString::number(number) : name;
}

std::vector<QString> ExportFileNames(const QStringList& sketchNames, int count) {
    std::vector<QString> files;
    QSet<QString> used;
    // Where the search for a free number goes on for each name: a
    // database of hundreds of "Untitled" must not test them all again.
    QHash<QString, int> nextNumber;
    for (int n = 1; n <= count; ++n) {
        const QString base = SketchFileName(n <= sketchNames.size() ? sketchNames[n - 1] : QString(), n) + ".png";
        QString file = base;
        if (used.contains(file)) {
            int k = nextNumber.value(base, 2);
            while (used.contains(file = Numbered(base, k))) ++k;
            nextNumber[base] = k + 1;
        }
        used.insert(file);
        files.push_back(file);
    }
    return files;
}

void Form1::ExportAllSketches() {
    // The folder: the user's pictures the first time, then the last one.
    const QString folder = seam().ChooseFolder(
        this, QStringLiteral("Export All Sketches"),
        LastExportFolder.isEmpty() ? PicturesOrHome() : LastExportFolder);
    Toolbar->Refresh();
    if (folder.isEmpty()) return;
    LastExportFolder = folder;

    const int count = ImageCount;
    std::vector<QString> files = ExportFileNames(SketchNames, count);
    const QDir dir(folder);

    // Nothing is replaced silently: one question for all.
    int existing = 0;
    for (const QString& file : files) existing += QFileInfo::exists(dir.filePath(file));
    if (existing > 0) {
        const int answer = MsgBox(
            QString::number(existing) + " of the " + QString::number(count) +
                " files to export already exist in" + CRLF + "\"" + folder + "\"." + CRLF + LF +
                "Yes replaces them; No keeps them and writes the new files under other names.",
            vbYesNoCancel | vbQuestion, kTitle);
        if (answer == vbCancel) return;
        if (answer == vbNo) {
            QSet<QString> taken(files.begin(), files.end());
            for (QString& file : files) {
                if (!QFileInfo::exists(dir.filePath(file))) continue;
                const QString base = file;
                for (int k = 2; taken.contains(file) || QFileInfo::exists(dir.filePath(file)); ++k)
                    file = Numbered(base, k);
                taken.insert(file);
            }
        }
    }

    // Busy meanwhile; afterwards everything is as it was.
    const auto buttons = ToolbarButtonStates(this);
    EnterBusyState(this);
    ProgressBar->setMaximum(count);
    ProgressBar->setValue(ProgressBar->minimum());
    int written = 0, skipped = 0;
    QString error;
    {
        ProgressPainter progress(this);
        for (int n = 1; n <= count && error.isEmpty(); ++n) {
            // The text changes only when it is painted: nobody sees it between.
            if (progress.Due() || n == count) {
                StatusBar->SetSimpleText("Exporting sketch " + QString::number(n) + " of " +
                                         QString::number(count) + ".");
                progress.Paint();
            }
            // The converter writes bitmaps: anything else under the name does not read.
            QImageReader reader(WorkDir + "/" + QString::number(n) + ".bmp", "bmp");
            const QImage picture = reader.read();
            if (picture.isNull()) ++skipped;
            else if (WritePng(picture, dir.filePath(files[n - 1]), &error)) ++written;
            ProgressBar->setValue(n);
        }
    }
    mnuData->SetItemEnabled(DataItem::ExportAll, true);
    RestoreToolbarButtons(this, buttons);

    QString status = QString::number(written) + " sketch(es) exported to " + folder;
    if (skipped > 0) status += ", " + QString::number(skipped) + " skipped (no readable image)";
    SetStatusText(status + ".");
    StatusBar->Refresh();
    if (!error.isEmpty()) {
        // What was written stays; no file is half written.
        MsgBox(QStringLiteral("Skribbon could not write into the folder") + CRLF + "\"" + folder +
                   "\"" + CRLF + "(" + error + ")." + CRLF + LF + QString::number(written) +
                   " sketch(es) were exported before.",
               vbExclamation | vbOKOnly, kTitle);
    }
}
