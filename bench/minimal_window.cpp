// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to show a main window: the floor
// that Skribbon's start-up is measured against. At the first idle moment
// after the window is shown it writes "idle" to standard output and quits.
// With --text the window also has a status bar with a line of text, so
// the font system is loaded as in any window that shows text: that share
// of Skribbon's start-up is not Skribbon's own.
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <time.h>

namespace {

double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const double entered = NowMs();
    QApplication app(argc, argv);
    const double appMade = NowMs();
    QMainWindow window;
    if (argc > 1 && QByteArrayView(argv[1]) == "--text") window.statusBar()->showMessage("Ready");
    window.show();
    const double shown = NowMs();
    QTimer::singleShot(0, [&] {
        // As the Skribbon probe: entry, application, window begun and shown, idle.
        std::printf("idle QMainWindow 0 %.3f %.3f %.3f %.3f %.3f\n", entered, appMade, appMade,
                    shown, NowMs());
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
