// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon's start and what the running program holds. main() makes one
// Program once the application exists: its start makes this the only
// instance (or hands the file to the one that runs), offers the Palm
// Desktop button after a move, finds the command interpreter, the work
// directory and the converter, and shows the first window. It owns the
// main window and what the running instance holds (the instance lock, the
// listener for later starts, the work folder's lock), and gives them back
// when it goes: the window first, the lock last.
#pragma once
#include "platform/single_instance.h"

#include <QPointer>
#include <QString>

class MainWindow;
class Session;
class SetupDialog;

class Program {
public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs once before any window exists and shows MainWindow or
    // SetupDialog. A later start while one runs hands its file to that one
    // and shows nothing, unless that one does not answer. False when it
    // stopped on an error of its own (its settings could not be stored)
    // after telling the user.
    bool start();

    // Without a converter the user says where it is first: SetupDialog, and
    // once it has one, the main window with start and that converter.
    SetupDialog* askForConverter(const Session& start);

    // The main window, created on first use. After it is destroyed the next
    // call makes a fresh one.
    MainWindow* mainWindow();
    // Creates the main window when needed and shows it. The first time it
    // takes the tools and the work folder of start and runs its load; the
    // file of the command line opens once the window is painted.
    void showMainWindow(const Session& start);
    // A later start's file ("" for none) for the main window, also before
    // the window is up: the location dialog then comes to the front, and
    // the main window opens the file when it shows.
    void takeHandOver(const QString& path);

private:
    bool becomeTheOnlyInstance();

    RunningInstance instance_;
    QPointer<MainWindow> mainWindow_;
    // A later start's file that came before the main window was up.
    QString handedBeforeShow_;
};
