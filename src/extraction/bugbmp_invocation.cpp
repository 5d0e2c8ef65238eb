// SPDX-License-Identifier: GPL-3.0-or-later
#include "extraction/bugbmp_invocation.h"

#include "app/globals.h"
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
QString BatchRunLine() {
    return QuotePath(CommandInterpreter) + QStringLiteral(" /c ") +
           QuotePath(WorkDir + QStringLiteral("/~sk_temp.bat"));
}

}  // namespace

QString ShortPathBlock() {
    return QStringLiteral("Path to dir ~skribbon: ") + WorkDir + "\n" +
           QStringLiteral("Path to orig. database: ") + ShownPath(CurrentDatabase) + "\n" +
           QStringLiteral("Path to temp. database: ") + TempDatabase;
}

QString PathBlock() { return QStringLiteral("Path to BugBMP: ") + BugBmpExe + "\n" + ShortPathBlock(); }

bool RunAndWait(const QString& CommandLine, WindowStyle Style, const QString& folder) {
    RunFailed = false;
    const int errorNumber = RunProcess(CommandLine, Style, folder);
    if (errorNumber == 0) return true;
    ShowRunError(errorNumber);
    RunFailed = true;
    return false;
}

void ShowRunError(int errorNumber) {
    ShowMessage(QStringLiteral("Unexpected Error: ") + QString::number(errorNumber) + "\n\n" +
                    PathBlock() + "\n\n" +
                    QStringLiteral("If you want to report this error to the author, send the "
                                   "whole text of this message to <") +
                    ContactEmail() + QStringLiteral(">."),
                QMessageBox::Critical, QMessageBox::Ok, QString::fromLatin1(AppTitle));
}

QString ListingCommandLine() {
    return QuotePath(BugBmpExe) + QStringLiteral(" ") + QuotePath(TempDatabase) +
           QStringLiteral(" >") + QuotePath(WorkDir + QStringLiteral("/~sk_temp.out"));
}

QString PerImageCommandLine(int n) {
    // Both paths in quote marks, so BugBMP gets its two arguments also
    // when a path holds a blank.
    return QuotePath(BugBmpExe) + QStringLiteral(" ") + QuotePath(TempDatabase) +
           QStringLiteral(" ") + QString::number(n);
}

void WriteListingBatch() {
    SelectedFile = ListingCommandLine();
    QFile file(WorkDir + QStringLiteral("/~sk_temp.bat"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // UTF-8 (the interpreter's code page too), every line ended with CR LF.
        QTextStream batch(&file);
        batch << "@echo off\r\n";
        // A line feed would end the batch line and make the rest of a path a
        // command of its own; no quoting carries one, so such a line is
        // written empty: the listing then leaves no report and fails openly.
        batch << (SelectedFile.contains(QLatin1Char('\n')) ? QString() : SelectedFile)
              << "\r\n";
        batch << "cls\r\n";
    }
    SelectedFile = QString();
}

void RunListing() { RunAndWait(BatchRunLine(), WindowStyle::Hidden); }


void RunPerImage(int n) { RunAndWait(PerImageCommandLine(n), WindowStyle::Hidden, WorkDir); }

void VisibleRetry() {
    ShowMessage(QStringLiteral("Skribbon could not get output from BugBMP using ") + kQuote +
                    QStringLiteral("~sk_temp.bat") + kQuote + QStringLiteral(".") + "\n" + kQuote +
                    QStringLiteral("~sk_temp.bat") + kQuote +
                    QStringLiteral(" will be executed visible now to show the output.") + "\n\n" +
                    PathBlock() + "\n\n" +
                    QStringLiteral("If you want to report this error to the author, send the whole "
                                   "text of this message") +
                    "\n" + QStringLiteral("and anything you can get from the DOS-box."),
                QMessageBox::Warning, QMessageBox::Ok, QString::fromLatin1(AppTitle));
    WriteListingBatch();
    // Not waited for: the window stays for the user to read.
    StartInTerminal(BatchRunLine());
}
