// The least a Qt Widgets program does to show a main window: the floor
// that Skribbon's start-up is measured against. At the first idle moment
// after the window is shown it writes "idle" to standard output and quits.
#include <QApplication>
#include <QMainWindow>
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
