// The grid of image windows that fills the main window, and the opening of
// one set of images into it.
#include "app/globals.h"
#include "gallery/frmimage.h"
#include "gallery/set_layout.h"
#include "mainwindow/command_states.h"
#include "mainwindow/form1.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "platform/twips.h"
#include "platform/workdir.h"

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
    return static_cast<int>(std::min(cells, static_cast<double>(Form1::kMaxImageNumber)));
}

void Form1::ComputeSetLayout() {
    // Paging asked for under the old layout means nothing under the new.
    PendingSet = 0;
    CellWidth = 2430 + 120;
    CellHeight = 2430 + 405;
    // The whole inner area, whether or not the windows of the set before
    // left scroll bars in it: they are closed, but the bars go only once
    // the area is laid out again, and the new grid must not shrink by them.
    const QSize inner = mdiArea()->contentsRect().size();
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

void Form1::ShowImageSet(int First, int Last) {
    CurColumn = 1;
    CurRow = 1;
    for (int n = First; n <= Last; ++n) {
        if (n > ImageCount) break;
        const QString name = QString::number(n) + ".bmp";
        const QString path = WorkDir + "/" + name;
        // An extracted file that is no readable picture counts as missing.
        const QImage picture =
            Dir(path, Lookup::WithHidden) == name ? frmImage::LoadPicture(path) : QImage();
        // One sketch the converter could not write is that sketch's
        // trouble; a work directory that is gone is everyone's.
        if (picture.isNull() && CheckWorkDir(WorkDir) != WorkDirCheck::Usable) {
            EnterImageLoadFailureState(this, n);
            return;
        }

        auto* f = new frmImage;
        if (picture.isNull()) f->ShowDamagedSketch(n);
        else f->SetPicture(picture);
        f->SetCaption("Image " + QString::number(n) + "/" + QString::number(ImageCount));
        // The sketch's name from the listing, on the picture.
        if (n <= SketchNames.size()) f->Sketch->setToolTip(SketchNames[n - 1]);
        const int top = (CurRow - 1) * CellHeight;
        const int left = (CurColumn - 1) * CellWidth;
        f->Move(left, top);
        f->ShowChild();
        f->Refresh();

        ++CurColumn;
        if (CurColumn > Columns) {
            CurColumn = 1;
            ++CurRow;
        }
    }
    LastShown = Last;
    EnterSetState(this, First > SetSize, Last < ImageCount);
}
