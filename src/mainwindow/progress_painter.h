// SPDX-License-Identifier: GPL-3.0-or-later
// The status text and the progress bar of a long loop on the one thread,
// painted a few times a second instead of for every step: painting costs
// more than a step, and the bar would repaint itself for every pixel it
// grows. The eye cannot tell the difference.
//
//   ProgressPainter progress(statusBar);
//   for (int n = 1; n <= last; ++n) {
//       if (progress.Due()) { statusBar->setText(...); progress.Paint(); }
//       ...
//       statusBar->progressBar()->setValue(n);
//   }                                  // painted once more at the end
#pragma once
#include <QElapsedTimer>

class StatusBar;

class ProgressPainter {
public:
    explicit ProgressPainter(StatusBar* strip);
    ~ProgressPainter();
    ProgressPainter(const ProgressPainter&) = delete;
    ProgressPainter& operator=(const ProgressPainter&) = delete;

    // True the first time and then once the last paint is old enough.
    bool Due();
    // Paints the status text and the progress bar now.
    void Paint();

private:
    StatusBar* strip_;
    QElapsedTimer sincePaint_;
    bool painted_ = false;
};
