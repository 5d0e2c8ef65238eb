// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shell.h"

#include "platform/msgbox.h"
#include "platform/seam.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

bool OpenWithDesktop(QWidget* owner, const QString& verb, const QString& target) {
    return seam().OpenWithDesktop(owner, verb, target);
}

namespace {


enum class Target { File, WebPage, Mail };

Target KindOf(const QString& target) {
    if (target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) return Target::Mail;
    if (target.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
        target.startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
        return Target::WebPage;
    return Target::File;
}

// The desktop found no program for the file or the address: on Windows
// the shell says so itself; here Skribbon does.
void NoProgramFor(const QString& target, Target kind) {
    const QString what = kind == Target::File ? QStringLiteral("file") : QStringLiteral("address");
    const QString advice =
        kind == Target::File
            ? QStringLiteral("Please install an image viewer, or choose one for bitmap "
                             "images (.bmp) in the settings of your desktop.")
        : kind == Target::WebPage
            ? QStringLiteral("Please install a web browser, or choose one in the settings of "
                             "your desktop.")
            : QStringLiteral("Please install a mail program, or choose one in the settings of "
                             "your desktop.");
    ShowMessage(QStringLiteral("No program could open the ") + what + "\n" +
                    QStringLiteral("\"") + target + QStringLiteral("\".") + "\n\n" + advice,
                QMessageBox::Warning, QMessageBox::Ok, QStringLiteral("Skribbon"));
}

// xdg-open, not waited for. It ends at once with an error when it finds
// no program (3: none for the type, 4: the program failed); it may also
// stay until the program it started ends, and what that program's end
// says is no verdict on the opener. The process has no parent, so a
// viewer still open when Skribbon ends stays open; QProcess reaps it.
bool StartOpener(const QString& target, Target kind) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        NoProgramFor(target, kind);
        return false;
    }
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const QDeadlineTimer verdict(kOpenerVerdictMs);
    QObject::connect(process, &QProcess::finished,
                     [process, target, kind, verdict](int code, QProcess::ExitStatus status) {
                         const bool failed = status != QProcess::NormalExit || code != 0;
                         if (failed && !verdict.hasExpired()) NoProgramFor(target, kind);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred,
                     [process, target, kind](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         NoProgramFor(target, kind);
                         process->deleteLater();
                     });
    process->start();
    return true;
}

}  // namespace

bool StartDesktopOpener(const QString& verb, const QString& file) {
    if (file.isEmpty()) return false;
    const bool viewOrOpen = verb.isEmpty() ||
                            verb.compare(QLatin1String("View"), Qt::CaseInsensitive) == 0 ||
                            verb.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0;
    if (!viewOrOpen) return false;

    const Target kind = KindOf(file);
    if (kind != Target::File) return StartOpener(file, kind);
    if (!QFile::exists(file)) return false;
    // An absolute path: xdg-open must never take the name for an option.
    return StartOpener(QFileInfo(file).absoluteFilePath(), kind);
}
