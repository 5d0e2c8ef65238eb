// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's unload: empties and removes the work directory, then
// unloads every other window so the process can end. It runs on every
// way of closing the main window, once.
#include "mainwindow/cleanup.h"

#include "mainwindow/main_window.h"
#include "platform/busy.h"
#include "platform/files.h"
#include "platform/single_instance.h"
#include "platform/workdir.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kUnloadedProperty = "skribbonUnloaded";

// Windows a person sees as windows; menus, tooltips and the like are
// parts of them and close with them.
bool IsOtherWindow(const QWidget* w, const QWidget* main) {
    if (w == main || !w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool;
}

void EmptyAndRemoveWorkDir(const QString& workDir) {
    if (!workDir.endsWith(QLatin1String("/~skribbon"))) return;
    // Never through a link or in a folder that is not ours alone.
    if (CheckWorkDir(workDir) != WorkDirCheck::Usable) return;
    // A file that cannot be deleted stays; the exit goes on.
    RemoveFiles(workDir, {QStringLiteral("*.bat"), QStringLiteral("*.bmp"), QStringLiteral("*.out"),
                          QStringLiteral("*.pdb")});
    // Other files or folders keep the directory; that is no error here.
    QDir().rmdir(workDir);
}

// The end signals (SIGTERM, SIGHUP, SIGINT) as bytes in a pipe, read on
// the event loop: a signal handler may do little more than write a byte.
class EndSignals : public QSocketNotifier {
public:
    // Watches them from now on, for the whole process; once.
    static void Watch() {
        if (writeEnd_ >= 0) return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        new EndSignals(ends[0]);
        writeEnd_ = ends[1];
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // A second signal ends the process the ordinary way.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
    }

private:
    explicit EndSignals(int readEnd) : QSocketNotifier(readEnd, QSocketNotifier::Read, qApp) {
        connect(this, &QSocketNotifier::activated, this, [this] { Arrived(); });
    }

    void Arrived() {
        char buffer[16];
        while (::read(int(socket()), buffer, sizeof buffer) > 0) {
        }
        // Long work stops first; the program then ends as here.
        if (!BusyWork::RequestExit()) QCoreApplication::quit();  // closes the windows first
    }

    static void OnSignal(int) {
        const char byte = 1;
        const ssize_t written = ::write(writeEnd_, &byte, 1);
        (void)written;
    }

    // The handler reaches nothing but what is global: the pipe's write end.
    static inline int writeEnd_ = -1;
};

}  // namespace

void UnloadOnSessionEnd(MainWindow* form) {
    if (!qApp) return;
    // An exit that closes no window still cleans up.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, [form] { form->unload(); });
    EndSignals::Watch();
}

void MainWindow::unload() {
    if (property(kUnloadedProperty).toBool()) return;
    setProperty(kUnloadedProperty, true);
    // A later start from now on waits for this one to end and runs itself.
    if (runningInstance_) runningInstance_->StopListening();

    EmptyAndRemoveWorkDir(session_.workDir());
    if (runningInstance_) runningInstance_->WorkFolder().Unlock();

    mdiArea()->closeAllSubWindows();
    std::vector<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOtherWindow(w, this)) others.emplace_back(w);
    // Closing one window may take another with it.
    for (const QPointer<QWidget>& w : others)
        if (w) w->close();
}
