// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon: pictures from the sketches of Palm OS Diddle and DiddleBug
// databases.
#include "app/command_line.h"
#include "startup/program.h"
#include "build_settings.h"
#include "platform/native_path.h"
#include "resources/pictures.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    // The command line is answered before there is an application: one
    // with widgets needs a display, and --help must not.
    QStringList given;
    for (int i = 1; i < argc; ++i) {
        // A FILE whose name is no UTF-8 is opened by its bytes, through a
        // path that Qt's file functions read back as those bytes.
        const QByteArray arg(argv[i]);
        given << (arg.startsWith('-') ? QString::fromLocal8Bit(arg) : PathFromNative(arg));
    }
    const CommandLineRequest request = ReadCommandLine(given);
    switch (request.action) {
    case CommandLineRequest::Action::ShowHelp:
    case CommandLineRequest::Action::ShowVersion:
        std::fputs(request.text.toLocal8Bit().constData(), stdout);
        return kExitShown;
    case CommandLineRequest::Action::Refuse:
        std::fputs(request.text.toLocal8Bit().constData(), stderr);
        return kExitBadCommandLine;
    case CommandLineRequest::Action::Start:
        break;
    }

    // The program reads "/N" and FILE from the application's arguments,
    // which are then only these.
    std::vector<QByteArray> kept{QByteArray(argv[0])};
    for (const QString& a : request.programArguments) kept.push_back(a.toLocal8Bit());
    std::vector<char*> programArgv;
    for (QByteArray& a : kept) programArgv.push_back(a.data());
    programArgv.push_back(nullptr);
    int programArgc = static_cast<int>(kept.size());

    QApplication app(programArgc, programArgv.data());
    QCoreApplication::setOrganizationName(QStringLiteral("Skribbon"));
    QCoreApplication::setApplicationName(QStringLiteral("Skribbon"));
    UseStyleWithPicturesOnDemand();
    QApplication::setWindowIcon(SkribbonIcon());
    // Ties the window to the installed desktop entry, which bears this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(SKRIBBON_APP_ID));

    // Destroyed before the application: the window, then the locks.
    Program program;
    if (!program.start()) return 1;

    // A later start, its file handed to the window that runs, has no window
    // of its own: it ends at once.
    bool windowOpen = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) windowOpen = true;
    if (!windowOpen) return 0;
    return app.exec();
}
