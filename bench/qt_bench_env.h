// SPDX-License-Identifier: GPL-3.0-or-later
// The setting of the in-process Qt benchmarks: offscreen, with HOME,
// XDG_CONFIG_HOME, TEMP and the runtime folder in a folder of their own,
// the real converter and interpreter from the build's bin folder, and a
// seam that answers every message box at once.
#pragma once
#include "app/session.h"
#include "bench_util.h"
#include "pdbwriter/pdb_writer.h"
#include "mainwindow/main_window.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/single_instance.h"
#include "resources/pictures.h"
#include "startup/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace bench {

// Answers message boxes without showing them and remembers their texts.
class BenchSeam : public Seam {
public:
    std::vector<QString> messages;
    QMessageBox::StandardButton MessageBox(const QString& prompt, QMessageBox::Icon,
                                           QMessageBox::StandardButtons buttons,
                                           const QString&) override {
        messages.push_back(prompt);
        return buttons == (QMessageBox::Yes | QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
    // The program's command line (a set multiplier such as "/5"); the
    // benchmark's own arguments are not it.
    QString commandLine;
    QString CommandLine() override { return commandLine; }
    std::unique_ptr<InstanceLock> AcquireInstanceLock() override { return std::make_unique<InstanceLock>(); }
    // No socket: nothing hands files over here.
    std::unique_ptr<LaterStartsServer> ListenForLaterStarts(
        const InstanceLock*, const std::function<void(const QString&)>&) override {
        return nullptr;
    }
};

// Points the user's folders into root; call before QApplication exists.
inline void UsePrivateEnvironment(const std::string& root) {
    MakePrivateFolders(root);
    PointUserFoldersAt(root);
}

// The application's name and style as the program sets them.
inline void NameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Skribbon"));
    QCoreApplication::setApplicationName(QStringLiteral("Skribbon"));
    UseStyleWithPicturesOnDemand();
}

// The session as start-up hands it to the main window, the converter and
// interpreter beside this program.
inline Session ProgramSession() {
    const QString bin = QCoreApplication::applicationDirPath();
    Session start;
    start.setCommandInterpreter(bin + "/skribbon-cmd");
    start.setConverter(bin + "/bugbmp.exe");
    start.setWorkDir(qEnvironmentVariable("TEMP") + "/~skribbon");
    return start;
}

// The 99-sketch database the Qt benchmarks open, written under root.
inline std::string WritePatternDatabase(const std::string& root) {
    const std::string db = root + "/palm/DiddleBugDB.pdb";
    std::filesystem::create_directories(root + "/palm");
    fixtures::WriteFile(db, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(99)));
    return db;
}

// Lets pending events run and closed windows go, then gives freed memory
// back to the system, so that the resident size shows what is still held.
inline void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents();
    malloc_trim(0);
}

// VmRSS and VmHWM of this process in KiB.
struct Memory {
    long rssKiB = 0;
    long peakKiB = 0;
};

inline Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.rssKiB = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peakKiB = std::atol(line.c_str() + 6);
    }
    return m;
}

}  // namespace bench
