// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/outside_run.h"

#include "app/build_info.h"
#include "app/session.h"
#include "platform/msgbox.h"
#include "platform/native_path.h"

QString ShortPathBlock(const Session& session) {
    return QStringLiteral("Path to dir ~skribbon: ") + session.workDir() + "\n" +
           QStringLiteral("Path to orig. database: ") + ShownPath(session.database()) + "\n" +
           QStringLiteral("Path to temp. database: ") + session.workCopy();
}

QString PathBlock(const Session& session) {
    return QStringLiteral("Path to BugBMP: ") + session.converter() + "\n" + ShortPathBlock(session);
}

bool RunAndWait(const Session& session, const QString& CommandLine, WindowStyle Style, const QString& folder) {
    const int errorNumber = RunProcess(CommandLine, Style, folder);
    if (errorNumber == 0) return true;
    ShowRunError(session, errorNumber);
    return false;
}

void ShowRunError(const Session& session, int errorNumber) {
    ShowMessage(QStringLiteral("Unexpected Error: ") + QString::number(errorNumber) + "\n\n" + PathBlock(session) +
               "\n\n" +
               QStringLiteral("If you want to report this error to the author, send the "
                              "whole text of this message to <") +
               ContactEmail() + QStringLiteral(">."),
           QMessageBox::Critical, QMessageBox::Ok, QString::fromLatin1(AppTitle));
}
