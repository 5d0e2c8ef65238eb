#include "extraction/bugbmp_invocation.h"

#include "app/globals.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "platform/winapi.h"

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
    return QStringLiteral("Path to dir ~skribbon: ") + WorkDir + CRLF +
           QStringLiteral("Path to orig. database: ") + CurrentDatabase + CRLF +
           QStringLiteral("Path to temp. database: ") + TempDatabase;
}

QString PathBlock() { return QStringLiteral("Path to BugBMP: ") + BugBmpExe + CRLF + ShortPathBlock(); }

int16_t RunAndWait(QString CommandLine, int16_t WindowStyle) {
    RunFailed = VbFalse;

    int errorNumber = 0;
    const int64_t processId = Shell(CommandLine, WindowStyle, &errorNumber);
    if (processId == 0) {
        if (errorNumber == 0) errorNumber = ErrCannotStart;
        MsgBox(QStringLiteral("Unexpected Error: ") + QString::number(errorNumber) + CRLF + LF +
                   PathBlock() + CRLF + LF +
                   QStringLiteral("If you want to report this error to the author, send the "
                                  "whole text of this message to <") +
                   ContactEmail() + QStringLiteral(">."),
               QMessageBox::Critical, QMessageBox::Ok, QString::fromLatin1(AppTitle));
        RunFailed = VbTrue;
        return VbFalse;
    }

    // A process that already ended cannot be opened; the wait then returns
    // at once, which is just as good.
    const intptr_t handle = OpenProcess(SYNCHRONIZE, VbTrue, processId);
    WaitForSingleObject(handle, INFINITE);
    return VbTrue;
}

QString AnsiToOem(const QString& Text) {
    // Both code pages are UTF-8 here, so the buffer is as long as the
    // text's bytes.
    const QByteArray source = Text.toUtf8();
    QByteArray buffer(source.size(), ' ');
    CharToOemA(source.constData(), buffer.data());
    return QString::fromUtf8(buffer);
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
    FileNumber = FreeFile();
    OpenForOutput(FileNumber, WorkDir + QStringLiteral("/~sk_temp.bat"));
    PrintLine(FileNumber, QStringLiteral("@echo off"));
    // A line feed would end the batch line and make the rest of a path a
    // command of its own; no quoting carries one, so such a line is
    // written empty: the listing then leaves no report and fails openly.
    PrintLine(FileNumber, SelectedFile.contains(QLatin1Char('\n')) ? QString()
                                                                   : AnsiToOem(SelectedFile));
    PrintLine(FileNumber, QStringLiteral("cls"));
    Close(FileNumber);
    SelectedFile = QString();
}

void RunListing() { RunAndWait(BatchRunLine(), vbHide); }

void RunPerImage(int n) { RunAndWait(PerImageCommandLine(n), vbHide); }

void VisibleRetry() {
    MsgBox(QStringLiteral("Skribbon could not get output from BugBMP using ") + kQuote +
               QStringLiteral("~sk_temp.bat") + kQuote + QStringLiteral(".") + CRLF + kQuote +
               QStringLiteral("~sk_temp.bat") + kQuote +
               QStringLiteral(" will be executed visible now to show the output.") + CRLF + LF +
               PathBlock() + CRLF + LF +
               QStringLiteral("If you want to report this error to the author, send the whole "
                              "text of this message") +
               CRLF + QStringLiteral("and anything you can get from the DOS-box."),
           QMessageBox::Warning, QMessageBox::Ok, QString::fromLatin1(AppTitle));
    WriteListingBatch();
    int errorNumber = 0;
    Shell(BatchRunLine(), vbNormalFocus, &errorNumber, true);
}
