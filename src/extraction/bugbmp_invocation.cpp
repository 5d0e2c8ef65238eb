// SPDX-License-Identifier: GPL-3.0-or-later
#include "extraction/bugbmp_invocation.h"

#include "app/build_info.h"
#include "app/outside_run.h"
#include "app/session.h"
#include "platform/msgbox.h"
#include "platform/native_path.h"
#include "platform/process.h"

#include <QFile>
#include <QTextStream>

namespace {

const QString kQuote = QStringLiteral("\"");

// Every path of a command line in quote marks, by the one quoting that
// the program item, the arguments and the redirection target all read
// back: no character of a path can end it or start something else.
QString BatchRunLine(const Session& session) {
    return QuotePath(session.commandInterpreter()) + QStringLiteral(" /c ") +
           QuotePath(session.workDir() + QStringLiteral("/~sk_temp.bat"));
}

}  // namespace

QString ListingCommandLine(const Session& session) {
    return QuotePath(session.converter()) + QStringLiteral(" ") + QuotePath(session.workCopy()) +
           QStringLiteral(" >") + QuotePath(session.workDir() + QStringLiteral("/~sk_temp.out"));
}

QString PerImageCommandLine(const Session& session, int n) {
    // Both paths in quote marks, so BugBMP gets its two arguments also
    // when a path holds a blank.
    return QuotePath(session.converter()) + QStringLiteral(" ") + QuotePath(session.workCopy()) +
           QStringLiteral(" ") + QString::number(n);
}

void WriteListingBatch(const Session& session) {
    const QString line = ListingCommandLine(session);
    QFile file(session.workDir() + QStringLiteral("/~sk_temp.bat"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // UTF-8 (the interpreter's code page too), every line ended with CR LF.
        QTextStream batch(&file);
        batch << "@echo off\r\n";
        // A line feed would end the batch line and make the rest of a path a
        // command of its own; no quoting carries one, so such a line is
        // written empty: the listing then leaves no report and fails openly.
        batch << (line.contains(QLatin1Char('\n')) ? QString() : line) << "\r\n";
        batch << "cls\r\n";
    }
}

bool RunListing(const Session& session) {
    return RunAndWait(session, BatchRunLine(session), WindowStyle::Hidden);
}

void VisibleRetry(const Session& session) {
    ShowMessage(QStringLiteral("Skribbon could not get output from BugBMP using ") + kQuote +
                    QStringLiteral("~sk_temp.bat") + kQuote + QStringLiteral(".") + "\n" + kQuote +
                    QStringLiteral("~sk_temp.bat") + kQuote +
                    QStringLiteral(" will be executed visible now to show the output.") + "\n\n" +
                    PathBlock(session) + "\n\n" +
                    QStringLiteral("If you want to report this error to the author, send the whole "
                                   "text of this message") +
                    "\n" + QStringLiteral("and anything you can get from the DOS-box."),
                QMessageBox::Warning, QMessageBox::Ok, QString::fromLatin1(AppTitle));
    WriteListingBatch(session);
    // Not waited for: the window stays for the user to read.
    StartInTerminal(BatchRunLine(session));
}

bool RunPerImage(const Session& session, int n) {
    return RunAndWait(session, PerImageCommandLine(session, n), WindowStyle::Hidden, session.workDir());
}
