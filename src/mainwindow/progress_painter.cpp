// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/progress_painter.h"

#include "platform/statusbar.h"

#include <QProgressBar>

namespace {
constexpr qint64 kPaintIntervalMs = 40;
}

ProgressPainter::ProgressPainter(StatusBar* strip) : strip_(strip) {
    // With updates off, setValue() in the loop changes the value without a repaint; Paint() draws
    // it.
    strip_->progressBar()->setUpdatesEnabled(false);
    sincePaint_.start();
}

ProgressPainter::~ProgressPainter() {
    // Shows the loop's last values. Paint() leaves updates off, so they are turned on after it, or
    // the bar would stay frozen.
    Paint();
    strip_->progressBar()->setUpdatesEnabled(true);
}

bool ProgressPainter::Due() { return !painted_ || sincePaint_.elapsed() >= kPaintIntervalMs; }

void ProgressPainter::Paint() {
    QProgressBar* bar = strip_->progressBar();
    bar->setUpdatesEnabled(true);
    strip_->repaintNow();
    bar->setUpdatesEnabled(false);
    painted_ = true;
    sincePaint_.restart();
}
