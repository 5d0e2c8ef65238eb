// SPDX-License-Identifier: GPL-3.0-or-later
// What every test of the main window starts from: an empty settings
// store, the built converter and interpreter, a work directory of its own.
#pragma once
#include "app/session.h"
#include "mainwindow/main_window.h"

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

// The image commands, which run on the active image window.
inline const QStringList kImageCommands = {
    "actionViewImage",  "actionOpenImage", "actionPrintImage", "actionSaveImageAs",
    "actionLoadSingleImage", "actionZoomIn", "actionZoomOut",  "actionCascade",
    "actionTile",       "actionArrangeIcons", "actionCloseAll"};

// Every command with a button but Exit: what the busy state turns off.
inline const QStringList kAllButDataExit = {
    "actionOpenDatabase", "actionViewDatabase", "actionViewImage",  "actionOpenImage",
    "actionPrintImage",   "actionSaveImageAs",  "actionLoadSingleImage", "actionZoomIn",
    "actionZoomOut",      "actionPreviousSet",  "actionNextSet",    "actionCascade",
    "actionTile",         "actionArrangeIcons", "actionCloseAll"};

// No recent list, last database or placement from an earlier test.
inline void ClearStoredSettings() {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Skribbon", "Skribbon");
    store.clear();
    store.sync();
}

// A session as the start-up hands it to the main window, with the tools of
// this build and the work directory inside folder.
inline Session BuiltToolsSession(const QString& folder,
                                 const QString& interpreter = SK_BIN_DIR "/skribbon-cmd",
                                 const QString& converter = SK_BIN_DIR "/bugbmp.exe") {
    Session start;
    start.setCommandInterpreter(interpreter);
    start.setConverter(converter);
    start.setWorkDir(folder + "/~skribbon");
    return start;
}

// Lets the event loop run what was left for it: paging's next set, a file
// handed over, a drop.
inline void RunPostedCommands() { QCoreApplication::processEvents(); }

// Closes the main window for good, as the end of a test must.
inline void DeleteMainWindow(MainWindow* form) {
    delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
