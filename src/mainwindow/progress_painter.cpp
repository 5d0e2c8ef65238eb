// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/progress_painter.h"

#include "mainwindow/main_window.h"
#include "platform/statusbar.h"

#include <QProgressBar>

namespace {
constexpr qint64 kPaintIntervalMs = 40;
}

ProgressPainter::ProgressPainter(MainWindow* form) : form_(form) {
    form_->ProgressBar->setUpdatesEnabled(false);
    sincePaint_.start();
}

ProgressPainter::~ProgressPainter() {
    Paint();
    form_->ProgressBar->setUpdatesEnabled(true);
}

bool ProgressPainter::Due() { return !painted_ || sincePaint_.elapsed() >= kPaintIntervalMs; }

void ProgressPainter::Paint() {
    form_->ProgressBar->setUpdatesEnabled(true);
    form_->StatusBar->Refresh();
    form_->ProgressBar->repaint();
    form_->ProgressBar->setUpdatesEnabled(false);
    painted_ = true;
    sincePaint_.restart();
}
