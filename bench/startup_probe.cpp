// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon's own entry, built to measure its start-up: it runs as the
// program does (the same application set-up and start), and at the first
// idle moment after the main window is shown it writes "idle" and the
// visible window's class to standard output and quits. The line carries
// the clock readings of its phases too. Message boxes are
// answered at once (and counted), so a question can never hang it.
#include "startup/program.h"
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <fstream>
#include <string>
#include <time.h>

namespace {

// CLOCK_MONOTONIC in milliseconds, the clock the benchmark starts from.
double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// How many of Qt's image-format plug-ins are mapped into this process:
// the first image read loads them all.
int ImageFormatPlugins() {
    std::ifstream maps("/proc/self/maps");
    std::string line, last;
    int count = 0;
    while (std::getline(maps, line)) {
        const auto at = line.find("/imageformats/");
        if (at == std::string::npos) continue;
        const std::string file = line.substr(at);
        if (file != last) ++count;  // a library's mappings follow each other
        last = file;
    }
    return count;
}

class ProbeSeam : public Seam {
public:
    int messages = 0;
    QMessageBox::StandardButton MessageBox(const QString&, QMessageBox::Icon,
                                           QMessageBox::StandardButtons buttons,
                                           const QString&) override {
        ++messages;
        return buttons == (QMessageBox::Yes | QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const double entered = NowMs();
    QApplication app(argc, argv);
    const double appMade = NowMs();
    QCoreApplication::setOrganizationName(QStringLiteral("Skribbon"));
    QCoreApplication::setApplicationName(QStringLiteral("Skribbon"));
    UseStyleWithPicturesOnDemand();
    QApplication::setWindowIcon(SkribbonIcon());  // as the program does
    ProbeSeam seam;
    setSeam(&seam);

    const double mainCalled = NowMs();
    Program program;
    const bool ran = program.start();
    const double mainDone = NowMs();
    QString shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown = QString::fromLatin1(w->metaObject()->className());
    if (!ran || shown.isEmpty()) {
        std::printf("failed %d\n", seam.messages);
        std::fflush(stdout);
        return 1;
    }
    QTimer::singleShot(0, [&] {
        // The phases as clock readings: entry, application, the start begun
        // and ended, idle; then the image-format plug-ins loaded by then.
        const double idle = NowMs();
        std::printf("idle %s %d %.3f %.3f %.3f %.3f %.3f %d\n", qPrintable(shown), seam.messages,
                    entered, appMade, mainCalled, mainDone, idle, ImageFormatPlugins());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int code = app.exec();
    setSeam(nullptr);
    return code;
}
