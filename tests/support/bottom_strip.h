// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's bottom strip as a test reads it: the status text, the
// progress bar, the open set and the size grip, places in pixels of the
// strip (the window's left edge is its left edge).
#pragma once
#include "mainwindow/main_window.h"
#include "platform/statusbar.h"

#include <QLabel>
#include <QProgressBar>
#include <QSizeGrip>
#include <QString>

inline const StatusBar* Strip(const MainWindow* form) { return form->bottomStrip(); }

inline QString StatusText(const MainWindow* form) { return form->statusText(); }

inline int ProgressMax(const MainWindow* form) { return form->progressBar()->maximum(); }
inline int ProgressValue(const MainWindow* form) { return form->progressBar()->value(); }

// The open set's text, "<hidden>" while it is not shown.
inline QString OpenSetText(const MainWindow* form) {
    const QLabel* set = Strip(form)->openSetLabel();
    return set->isHidden() ? QStringLiteral("<hidden>") : set->text();
}

// Where the status text may reach: with the open set at its right, to the
// set's end.
inline int StatusRoom(const MainWindow* form) {
    const QLabel* set = Strip(form)->openSetLabel();
    const QLabel* text = Strip(form)->textLabel();
    return set->isHidden() ? text->geometry().right() + 1 : set->geometry().right() + 1;
}

// As the resize rule set them, whether or not the bar or the window is
// shown.
inline int ProgressBarWidth(const MainWindow* form) { return Strip(form)->progressWidth(); }
inline int SizeGripLeft(const MainWindow* form) { return Strip(form)->sizeGrip()->x(); }
inline bool SizeGripVisible(const MainWindow* form) { return !Strip(form)->sizeGrip()->isHidden(); }

// The window's outer width, from which the rule measures.
inline int OuterWidth(const MainWindow* form) { return form->frameGeometry().width(); }
