#include "about/help.h"

#include "about/frmabout.h"
#include "app/globals.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/seam.h"

void ShowDocumentation() {
    const QString path = seam().ExecutableDir() + QStringLiteral("/skribbon.txt");
    // In quote marks, so a folder name with a blank stays one file name.
    int errorNumber = 0;
    const int64_t task = Shell(QStringLiteral("notepad.exe \"") + path + QStringLiteral("\""),
                               vbNormalFocus, &errorNumber);
    if (task == 0) {
        MsgBox(QStringLiteral("Skribbon could not open its documentation") + CRLF +
                   QStringLiteral("\"") + path + QStringLiteral("\"."),
               vbExclamation | vbOKOnly, QString::fromLatin1(AppTitle));
    }
}

void ShowAboutBox(QWidget* mainWindow) {
    frmAbout box(mainWindow);
    box.exec();
}
