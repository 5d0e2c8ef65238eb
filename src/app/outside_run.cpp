// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/outside_run.h"

#include "app/build_info.h"
#include "app/session.h"
#include "platform/msgbox.h"
#include "platform/native_path.h"

// Runs an outside program and, when it cannot be started, turns the reason into a critical
// message. RunAndWait passes the StartError to ShowRunError, which gets a number for it from
// ErrorNumber and adds the text of PathBlock, itself ShortPathBlock with the converter in front.
// The paths are read from the session on each call, so nothing here has to be kept up to date.
QString ShortPathBlock(const Session& session) {
    return QStringLiteral("Path to dir ~skribbon: ") + session.workDir() + "\n" +
           QStringLiteral("Path to orig. database: ") + ShownPath(session.database()) + "\n" +
           QStringLiteral("Path to temp. database: ") + session.workCopy();
}

QString PathBlock(const Session& session) {
    return QStringLiteral("Path to BugBMP: ") + session.converter() + "\n" + ShortPathBlock(session);
}

bool RunAndWait(const Session& session, const QString& CommandLine, WindowStyle Style, const QString& folder) {
    const StartError error = RunProcess(CommandLine, Style, folder);
    // Only the start is judged: true says nothing about the program's own exit status.
    if (error == StartError::None) return true;
    ShowRunError(session, error);
    return false;
}

namespace {

// The number the message gives for why a start failed: the one users and
// the author have always known it by.
int ErrorNumber(StartError error) {
    switch (error) {
    // Leaves the switch and shares the 0 below with values outside the enumeration.
    case StartError::None: break;
    case StartError::ProgramNotFound: return 53;
    case StartError::NotExecutable: return 70;
    case StartError::EmptyCommandLine: return 5;
    case StartError::Refused: return 7;
    }
    return 0;
}

}  // namespace

void ShowRunError(const Session& session, StartError error) {
    ShowMessage(QStringLiteral("Unexpected Error: ") + QString::number(ErrorNumber(error)) + "\n\n" + PathBlock(session) +
               "\n\n" +
               QStringLiteral("If you want to report this error to the author, send the "
                              "whole text of this message to <") +
               ContactEmail() + QStringLiteral(">."),
           QMessageBox::Critical, QMessageBox::Ok, QString::fromLatin1(AppTitle));
}
