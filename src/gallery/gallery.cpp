// SPDX-License-Identifier: GPL-3.0-or-later
// The opening of one set of images into the grid.
#include "gallery/gallery.h"

#include "app/session.h"
#include "gallery/details_window.h"
#include "gallery/image_window.h"
#include "gallery/gallery_host.h"
#include "platform/forms.h"
#include "platform/plain_text.h"
#include "platform/workdir.h"

#include <QDir>
#include <QFileInfo>

Gallery::Gallery(MdiFrame* frame, const Session& session, GalleryHost& host)
    : frame_(frame), session_(session), host_(host) {}

Gallery::~Gallery() = default;

QString Gallery::DragFolder() {
    if (!dragFolder_) {
        const QString& workDir = session_.workDir();
        const QString beside = workDir.isEmpty() ? QDir::tempPath() : QFileInfo(workDir).path();
        dragFolder_ = std::make_unique<QTemporaryDir>(beside + "/~skribbon-drag-XXXXXX");
    }
    return dragFolder_->isValid() ? dragFolder_->path() : QString();
}

void Gallery::ShowImageSet(int First, int Last) {
    const int count = session_.imageCount();
    const QStringList& names = session_.sketchNames();
    const QString& workDir = session_.workDir();
    CurColumn = 1;
    CurRow = 1;
    for (int n = First; n <= Last; ++n) {
        if (n > count) break;
        const QString name = QString::number(n) + ".bmp";
        const QString path = workDir + "/" + name;
        // An extracted file that is no readable picture counts as missing.
        const QImage picture =
            QFileInfo(path).isFile() ? ImageWindow::LoadPicture(path) : QImage();
        // One sketch the converter could not write is that sketch's
        // trouble; a work directory that is gone is everyone's.
        if (picture.isNull() && CheckWorkDir(workDir) != WorkDirCheck::Usable) {
            emit imageLoadFailed(n);
            return;
        }

        auto* f = new ImageWindow(*this);
        f->SetImageNumber(n);
        if (picture.isNull()) f->ShowDamagedSketch(n);
        else f->SetPicture(picture);
        f->SetCaption("Image " + QString::number(n) + "/" + QString::number(count));
        // The sketch's name from the listing and its category, on the picture.
        if (n <= names.size())
            f->Sketch->setToolTip(PlainToolTip(SketchToolTipText(names[n - 1], session_.details(), n)));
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
    emit setShown(First > SetSize, Last < count);
}
