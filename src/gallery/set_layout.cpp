// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of image windows that fills the main window.
#include "gallery/set_layout.h"

#include "gallery/gallery.h"

#include "app/session.h"
#include "gallery/gallery_host.h"
#include "gallery/image_window.h"
#include "platform/seam.h"

#include <QMdiArea>

#include <algorithm>
#include <cmath>

namespace {

// Counts from here on keep their fraction.
constexpr int kWholeCellsBelow = 100;

}  // namespace

float CutToWholeCells(int length, int cell) {
    if (length >= 0 && length / cell < kWholeCellsBelow) return static_cast<float>(length / cell);
    return static_cast<float>(static_cast<double>(length) / cell);
}

int ImagesInGrid(float columns, float rows) {
    const double cells = std::nearbyint(static_cast<double>(columns) * rows);  // halves to even
    return static_cast<int>(std::min(cells, static_cast<double>(Gallery::kMaxImageNumber)));
}

void Gallery::FollowInnerSize() {
    // Only a set that is open follows; the failure states keep what they show.
    if (setSize_ <= 0 || lastShown_ <= 0 || session_.imageCount() <= 0 || !host_.SetCommandsOn()) return;
    const int first = (OpenSet() - 1) * setSize_ + 1;
    const float columns = columns_, rows = rows_;
    const int size = setSize_;
    ComputeSetLayout();
    if (columns_ == columns && rows_ == rows && setSize_ == size) return;
    OpenSetAfresh((first - 1) / setSize_ + 1);
}

void Gallery::ComputeSetLayout() {
    // Paging asked for under the old layout means nothing under the new.
    pendingSet_ = 0;
    cellSize_ = ImageWindow::LoadedSize();
    // The whole inner area, whether or not the windows of the set before
    // left scroll bars in it: they are closed, but the bars go only once
    // the area is laid out again, and the new grid must not shrink by them.
    const QSize inner = area_->contentsRect().size();
    columns_ = CutToWholeCells(inner.width(), cellSize_.width());
    rows_ = CutToWholeCells(inner.height(), cellSize_.height());
    if (columns_ <= 0) columns_ = 1;
    if (rows_ <= 0) rows_ = 1;
    setSize_ = ImagesInGrid(columns_, rows_);

    // The whole command line, as given: "/3 " is no multiplier; nor is a
    // "/3" that is followed by anything but the database to open.
    const QString line = seam().CommandLine();
    const QStringList args = seam().Arguments();
    for (int k = 2; k <= 5; ++k) {
        const QString form = "/" + QString::number(k);
        if (line == form || (args.size() == 2 && args[0] == form))
            setSize_ *= k;
    }
}
