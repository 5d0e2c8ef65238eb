// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's bottom strip as a test reads it: the status text, the
// progress bar and the window edge, placements in twips.
#pragma once
#include "mainwindow/main_window.h"
#include "platform/statusbar.h"
#include "platform/designed_sizes.h"

#include <QLabel>
#include <QProgressBar>
#include <QString>

inline QString StatusText(const MainWindow* form) { return form->StatusBar->SimpleText(); }

inline int ProgressMax(const MainWindow* form) { return form->ProgressBar->maximum(); }
inline int ProgressValue(const MainWindow* form) { return form->ProgressBar->value(); }

inline int ProgressBarLeft(const MainWindow* form) { return PixelsToTwipsX(form->ProgressBar->x()); }
inline int ProgressBarWidth(const MainWindow* form) {
    return PixelsToTwipsX(form->ProgressBar->width());
}
inline int WindowEdgeLeft(const MainWindow* form) { return PixelsToTwipsX(form->WindowEdge->x()); }

// As the resize rule set it, whether or not the window is shown.
inline bool WindowEdgeVisible(const MainWindow* form) { return !form->WindowEdge->isHidden(); }
