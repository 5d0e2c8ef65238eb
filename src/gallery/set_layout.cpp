// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of image windows that fills the main window.
#include "gallery/set_layout.h"

#include "gallery/gallery.h"

#include "app/session.h"
#include "gallery/gallery_host.h"
#include "platform/forms.h"
#include "platform/seam.h"
#include "platform/twips.h"

#include <QMdiArea>

#include <algorithm>
#include <cmath>

namespace {

// Counts from here on keep their fraction.
constexpr int kWholeCellsBelow = 100;

}  // namespace

float CutToWholeCells(int twips, int cell) {
    if (twips >= 0 && twips / cell < kWholeCellsBelow) return static_cast<float>(twips / cell);
    return static_cast<float>(static_cast<double>(twips) / cell);
}

int ImagesInGrid(float columns, float rows) {
    const double cells = std::nearbyint(static_cast<double>(columns) * rows);  // halves to even
    return static_cast<int>(std::min(cells, static_cast<double>(Gallery::kMaxImageNumber)));
}

void Gallery::FollowInnerSize() {
    // Only a set that is open follows; the failure states keep what they show.
    if (SetSize <= 0 || LastShown <= 0 || session_.imageCount() <= 0 || !host_.SetCommandsOn()) return;
    const int first = (OpenSet() - 1) * SetSize + 1;
    const float columns = Columns, rows = Rows;
    const int size = SetSize;
    ComputeSetLayout();
    if (Columns == columns && Rows == rows && SetSize == size) return;
    OpenSetAfresh((first - 1) / SetSize + 1);
}

void Gallery::ComputeSetLayout() {
    // Paging asked for under the old layout means nothing under the new.
    PendingSet = 0;
    CellWidth = 2430 + 120;
    CellHeight = 2430 + 405;
    // The whole inner area, whether or not the windows of the set before
    // left scroll bars in it: they are closed, but the bars go only once
    // the area is laid out again, and the new grid must not shrink by them.
    const QSize inner = frame_->mdiArea()->contentsRect().size();
    Columns = CutToWholeCells(PixelsToTwipsX(inner.width()), CellWidth);
    Rows = CutToWholeCells(PixelsToTwipsY(inner.height()), CellHeight);
    if (Columns <= 0) Columns = 1;
    if (Rows <= 0) Rows = 1;
    SetSize = ImagesInGrid(Columns, Rows);

    // The whole command line, as given: "/3 " is no multiplier; nor is a
    // "/3" that is followed by anything but the database to open.
    const QString line = seam().CommandLine();
    const QStringList args = seam().Arguments();
    for (int k = 2; k <= 5; ++k) {
        const QString form = "/" + QString::number(k);
        if (line == form || (args.size() == 2 && args[0] == form))
            SetSize *= k;
    }
}
