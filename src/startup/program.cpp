// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/program.h"

#include "app/setup_dialog.h"
#include "app/start_checks.h"
#include "app/build_info.h"
#include "app/session.h"
#include "app/palm_offer.h"
#include "mainwindow/main_window.h"
#include "platform/environment.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/settings.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

#include <utility>

namespace {

// How often a later start looks again for a running instance that is ending.
constexpr unsigned long kRetryMs = 50;

QString Title() { return QString::fromLatin1(AppTitle); }


void SayAlreadyRunning() {
    ShowMessage(QStringLiteral("Skribbon is already running."), QMessageBox::Information,
                QMessageBox::Ok, Title());
}

QString WorkDirOfThisStart() { return TempFolder() + QStringLiteral("/~skribbon"); }

void BringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// A new place: remember it first, then offer the Palm Desktop button.
// Linux paths keep their letter case, so the key keeps the directory's.
// Returns false when the store cannot keep it (told).
bool RememberThisPlace(const QString& skribbonDir) {
    const QString ownPathKey = skribbonDir + QStringLiteral("/skribbon.exe");
    Settings settings;
    if (settings.text(QStringLiteral("_ExePath")) == ownPathKey) return true;
    if (!SettingsStoreWritable()) {
        ReportSettingsNotWritable();
        return false;
    }
    settings.setText(QStringLiteral("_ExePath"), ownPathKey);
    if (RegistryEditorFound()) OfferPalmDesktopButton(skribbonDir, ownPathKey);
    return true;
}

// The command interpreter is COMSPEC, else skribbon-cmd beside the
// program. The work directory is created by MainWindow's load.
void SetInterpreterAndWorkDir(Session& start) {
    start.setCommandInterpreter(CommandInterpreterPath());
    start.setWorkDir(WorkDirOfThisStart());
}

// The converter: beside the program, else where the user said; "" when
// neither names one.
QString FindConverter(const QString& skribbonDir) {
    const QString beside = skribbonDir + QStringLiteral("/bugbmp.exe");
    if (IsConverterFile(beside)) return beside;
    const QString stored = Settings().text(QStringLiteral("BugBmpPath"));
    return IsConverterFile(stored) ? stored : QString();
}

}  // namespace

Program::Program() = default;

Program::~Program() {
    // The window first: its clean-up gives the work folder back through the
    // instance, which goes after it.
    delete mainWindow_.data();
}

// One instance. A later start hands its file (or, without one, only a
// wish to see the window) to the window that runs, and ends. One that is
// ending takes nothing: this start waits for its lock and runs in its
// place. Only when neither happens in time does this start say so.
// Returns whether this start runs.
bool Program::becomeTheOnlyInstance() {
    const QString file = StartDatabase(seam().Arguments());
    const QDeadlineTimer deadline(kHandOverTimeoutMs);
    while (!instance_.AcquireLock()) {
        if (seam().HandOverToRunningInstance(file)) return false;
        if (deadline.hasExpired()) {
            SayAlreadyRunning();
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    // Another login, or a start with another runtime folder, may use the
    // same work folder: it is left alone, no socket of ours reaches that
    // one. A lock that cannot be made at all leaves the folder's own
    // checks to say what is wrong.
    if (instance_.WorkFolder().Lock(WorkDirOfThisStart()) == WorkFolderLock::HeldByAnother) {
        SayAlreadyRunning();
        return false;
    }
    instance_.ListenForLaterStarts([this](const QString& path) { takeHandOver(path); });
    return true;
}

SetupDialog* Program::askForConverter(const Session& start) {
    SetupDialog* dialog = ShowSetupDialog();
    QObject::connect(dialog, &SetupDialog::converterChosen, dialog, [this, start](const QString& converter) {
        Session withConverter = start;
        withConverter.setConverter(converter);
        showMainWindow(withConverter);
    });
    return dialog;
}

bool Program::start() {
    if (!becomeTheOnlyInstance()) return true;
    const QString skribbonDir = seam().ExecutableDir();
    if (!RememberThisPlace(skribbonDir)) return false;
    Session start;
    SetInterpreterAndWorkDir(start);
    start.setConverter(FindConverter(skribbonDir));
    if (start.converter().isEmpty()) askForConverter(start);
    else showMainWindow(start);
    return true;
}

MainWindow* Program::mainWindow() {
    if (!mainWindow_) {
        mainWindow_ = new MainWindow;
        mainWindow_->setRunningInstance(&instance_);
    }
    return mainWindow_;
}

void Program::showMainWindow(const Session& start) {
    MainWindow* window = mainWindow();
    // "skribbon FILE", or the file of a later start before the window was
    // up, the later one first: opened as Open would.
    QString file;
    if (!window->isLoaded()) {
        file = std::exchange(handedBeforeShow_, QString());
        if (file.isEmpty()) file = StartDatabase(seam().Arguments());
    }
    window->loadAndShow(start, file);
}

void Program::takeHandOver(const QString& path) {
    if (mainWindow_ && mainWindow_->isLoaded()) {
        mainWindow_->OpenFromOutside(path);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            BringToFront(w);
    if (!path.isEmpty()) handedBeforeShow_ = path;
}
