// Skribbon: pictures from the sketches of Palm OS Diddle and DiddleBug
// databases.
#include "app/startup.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Skribbon"));
    QCoreApplication::setApplicationName(QStringLiteral("Skribbon"));
    QApplication::setWindowIcon(SkribbonIcon());

    Main();
    if (MainFailed()) return 1;

    // A later start, its file handed to the window that runs, has no window
    // of its own: it ends at once.
    bool windowOpen = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windowOpen = true;
    if (!windowOpen) return 0;
    return app.exec();
}
