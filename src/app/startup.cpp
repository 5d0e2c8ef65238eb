#include "app/startup.h"

#include "app/frmsetup.h"
#include "app/globals.h"
#include "app/palm_offer.h"
#include "mainwindow/form1.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/settings.h"

#include <QSettings>

namespace {

bool mainFailed = false;

const QString kSection = QStringLiteral("Settings");

QString Title() { return QString::fromLatin1(AppTitle); }

// The look-up of start-up counts hidden files too.
bool FoundAs(const QString& path, const QString& name) {
    return Dir(path, Lookup::WithHidden).toLower() == name;
}

QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, Title(), Title());
}

}  // namespace

// Linux is none of the Windows platforms.
QString GetWindowsVersion() { return QStringLiteral("Failed"); }

bool MainFailed() { return mainFailed; }

bool SettingsStoreWritable() { return Store().isWritable(); }

void ReportSettingsNotWritable() {
    MsgBox(QStringLiteral("Skribbon could not store its settings in") + CRLF +
               QStringLiteral("\"") + Store().fileName() + QStringLiteral("\".") + CRLF + LF +
               QStringLiteral("Please make sure that this file can be written."),
           QMessageBox::Warning, QMessageBox::Ok, Title());
}

void Main() {
    mainFailed = false;

    // 1. One instance. A later start hands its file (or, without one, only
    // a wish to see the window) to the window that runs, and ends; it says
    // so only when that one does not answer.
    if (!seam().AcquireInstanceLock()) {
        if (!seam().HandOverToRunningInstance(StartDatabase(seam().Arguments())))
            MsgBox(QStringLiteral("Skribbon is already running."), QMessageBox::Information,
                   QMessageBox::Ok, Title());
        return;
    }
    seam().ListenForLaterStarts(TakeHandOver);

    // 2. A new place: remember it first, then offer the Palm Desktop button.
    // Linux paths keep their letter case, so the key keeps the directory's.
    const QString skribbonDir = seam().ExecutableDir();
    const QString ownPathKey = skribbonDir + QStringLiteral("/skribbon.exe");
    if (GetSetting(Title(), kSection, QStringLiteral("_ExePath"), QString()) != ownPathKey) {
        if (!SettingsStoreWritable()) {
            ReportSettingsNotWritable();
            mainFailed = true;
            return;
        }
        SaveSetting(Title(), kSection, QStringLiteral("_ExePath"), ownPathKey);
        if (RegistryEditorOnPath()) OfferPalmDesktopButton(skribbonDir, ownPathKey);
    }

    // 3.-4. The command interpreter: COMSPEC (else skribbon-cmd beside the
    // program). Linux is none of the Windows 95 family, so Win95Cmd.exe
    // never applies.
    CommandInterpreter = Environ(QStringLiteral("COMSPEC"));

    // 5. The work directory; Form1's load creates it.
    WorkDir = Environ(QStringLiteral("TEMP")) + QStringLiteral("/~skribbon");

    // 6. The converter: beside the program, else where the user said.
    BugBmpExe = skribbonDir + QStringLiteral("/bugbmp.exe");
    if (FoundAs(BugBmpExe, QStringLiteral("bugbmp.exe"))) {
        ShowForm1();
        return;
    }
    BugBmpExe = GetSetting(Title(), kSection, QStringLiteral("BugBmpPath"), QString());
    if (BugBmpExe.isEmpty() || !FoundAs(BugBmpExe, QStringLiteral("bugbmp.exe"))) {
        ShowFrmSetup();
    } else {
        ShowForm1();
    }
}
