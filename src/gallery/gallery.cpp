// SPDX-License-Identifier: GPL-3.0-or-later
// The opening of one set of images into the grid.
#include "gallery/gallery.h"

#include "app/session.h"
#include "gallery/details_window.h"
#include "gallery/image_window.h"
#include "gallery/gallery_host.h"
#include "platform/plain_text.h"
#include "platform/workdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QScreen>

Gallery::Gallery(QMdiArea* area, const Session& session, GalleryHost& host)
    : area_(area), session_(session), host_(host) {}

Gallery::~Gallery() = default;

std::vector<ImageWindow*> Gallery::imageWindows() const {
    std::vector<ImageWindow*> out;
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::CreationOrder))
        if (auto* f = qobject_cast<ImageWindow*>(s); f && !f->isClosing()) out.push_back(f);
    return out;
}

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
    int column = 1, row = 1;
    // The windows appear one after another while the set opens, painted
    // together as often as the screen shows a frame: painting each on its
    // own costs more than making it.
    QScreen* screen = area_->screen();
    const double frameMs = 1000.0 / (screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0);
    QElapsedTimer sincePaint;
    sincePaint.start();
    QRegion unpainted;
    auto paint = [&] {
        area_->viewport()->repaint(unpainted);
        unpainted = QRegion();
        sincePaint.restart();
    };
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
            if (!unpainted.isEmpty()) paint();
            emit imageLoadFailed(n);
            return;
        }

        auto* f = new ImageWindow(*this);
        f->SetImageNumber(n);
        if (picture.isNull()) f->ShowDamagedSketch(n);
        else f->SetPicture(picture);
        f->setCaption("Image " + QString::number(n) + "/" + QString::number(count));
        // The sketch's name from the listing and its category, on the picture.
        if (n <= names.size())
            f->view()->setToolTip(PlainToolTip(SketchToolTipText(names[n - 1], session_.details(), n)));
        f->move((column - 1) * cellSize_.width(), (row - 1) * cellSize_.height());
        f->showInArea();
        unpainted += f->geometry();
        if (sincePaint.elapsed() >= frameMs) paint();

        ++column;
        if (column > columns_) {
            column = 1;
            ++row;
        }
    }
    if (!unpainted.isEmpty()) paint();
    lastShown_ = Last;
    emit setShown(First > setSize_, Last < count);
}
