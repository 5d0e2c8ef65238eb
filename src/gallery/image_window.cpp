// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/image_window.h"

#include "app/build_info.h"
#include "app/session.h"
#include "extraction/database_file.h"
#include "gallery/export.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/msgbox.h"
#include "platform/designed_sizes.h"
#include "platform/plain_text.h"
#include "recent/recent_list.h"
#include "services/file_dialogs.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QUrl>
#include <QDropEvent>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kZoomFactor = 1.2;

// A fixed single border: no maximize button, and the frame cannot be
// dragged to another size.
constexpr Qt::WindowFlags kFixedBorder = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QSize Sum(const DesignedSize& a, const DesignedSize& b) {
    return DesignedSize{a.width + b.width, a.height + b.height}.pixels();
}

QSize Rounded(const QSizeF& size) {
    return QSize(static_cast<int>(std::lround(size.width())), static_cast<int>(std::lround(size.height())));
}

}  // namespace

QSize ImageWindow::LoadedSize() { return Sum(Designed::kSketchArea, Designed::kLoadFrame); }

// Made in the area's viewport with its border: the area then takes it as
// it is, with no move from a window of its own into the area.
ImageWindow::ImageWindow(Gallery& gallery)
    : QMdiSubWindow(gallery.area()->viewport(), kFixedBorder), gallery_(&gallery) {
    setObjectName("ImageWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    // A database dropped on the picture opens as on the main window.
    setAcceptDrops(true);
    auto* content = new QWidget;
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    content->setPalette(pal);
    content->setAutoFillBackground(true);
    setWidget(content);
    gallery.area()->addSubWindow(this);
    hide();
    setWindowIcon(gallery.area()->window()->windowIcon());

    view_ = new ImageView(content);
    view_->setObjectName("Sketch");
    view_->setGeometry(QRect(QPoint(0, 0), Designed::kSketchArea.pixels()));
    // A double-click opens the picture as Image > Open does, where this
    // window may; Ctrl with the wheel zooms as Zoom In and Zoom Out do.
    connect(view_, &ImageView::doubleClicked, this, [this] { if (gallery_) RunCommand(gallery_->Commands().open); });
    connect(view_, &ImageView::zoomWheeled, this, [this](bool in) {
        if (gallery_) RunCommand(in ? gallery_->Commands().zoomIn : gallery_->Commands().zoomOut);
    });
    connect(view_, &ImageView::released, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton) ShowPictureMenu(at);
    });
    connect(view_, &ImageView::dragStarted, this, &ImageWindow::DragPicture);

    if (gallery_) emit gallery_->imageWindowLoaded(this);
    resize(LoadedSize());
}

ImageWindow::~ImageWindow() = default;

void ImageWindow::setCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(PlainTitle(caption));
}

void ImageWindow::showInArea() {
    show();
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
}

GalleryHost* ImageWindow::Host() const { return gallery_ ? &gallery_->Host() : nullptr; }
QString ImageWindow::WorkDir() const { return gallery_ ? gallery_->session().workDir() : QString(); }

QImage ImageWindow::LoadPicture(const QString& path) {
    QImageReader reader(path);
    // The content decides, not the name: a damaged .bmp must not pass.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

void ImageWindow::SetPicture(const QImage& picture) {
    // The room inside the control's border.
    const QSize area = Designed::kSketchArea.pixels();
    const int roomX = area.width() - ImageView::kBorder;
    const int roomY = area.height() - ImageView::kBorder;
    int reduction = 1;
    if (roomX > 0 && roomY > 0)
        reduction = std::max({1, (picture.width() + roomX - 1) / roomX, (picture.height() + roomY - 1) / roomY});
    view_->SetPicture(picture, reduction);
}

void ImageWindow::copyImage() {
    if (Picture().isNull()) return;
    QGuiApplication::clipboard()->setImage(Picture());
}

QString ImageWindow::PictureFileName() const {
    if (ImageNumber() == 0) return QFileInfo(caption_).completeBaseName() + ".png";
    const QStringList names = gallery_ ? gallery_->session().sketchNames() : QStringList();
    const int n = ImageNumber();
    return SketchFileName(n <= names.size() ? names[n - 1] : QString(), n) + ".png";
}

QMimeData* ImageWindow::PictureData() {
    auto* data = new QMimeData;
    data->setImageData(Picture());
    // The file for file managers; without it, editors still get the picture.
    const QString folder = gallery_ ? gallery_->DragFolder() : QString();
    if (!folder.isEmpty()) {
        const QString file = folder + "/" + PictureFileName();
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && Picture().convertToFormat(QImage::Format_Mono).save(&out, "PNG") &&
            out.commit())
            data->setUrls({QUrl::fromLocalFile(file)});
    }
    return data;
}

void ImageWindow::DragPicture() {
    if (Picture().isNull()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(PictureData());
    drag->setPixmap(QPixmap::fromImage(view_->ShownPicture()));
    drag->exec(Qt::CopyAction);
}

void ImageWindow::ShowDamagedSketch(int n) {
    view_->SetPlaceholderText("Sketch " + QString::number(n) + " is damaged");
    if (gallery_) emit gallery_->sketchDamaged(this);
}

void ImageWindow::closeEvent(QCloseEvent* event) {
    if (closing_ || !gallery_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // This window still counts while it closes.
    if (gallery_->imageWindows().size() == 1) emit gallery_->lastImageWindowClosing();
    closing_ = true;
    QMdiSubWindow::closeEvent(event);
    // The menus must not go on showing what a closed window allows.
    emit gallery_->imageWindowClosed();
}

void ImageWindow::loadSingleImage() {
    if (!gallery_) return;
    // Linux paths keep their case, or the file could not be found again.
    const QString chosen = ShowOpenDialog(QString(), WorkDir(), {DialogFilter("Bitmaps (*.bmp)", "*.bmp")});
    if (!gallery_) return;
    emit gallery_->dialogClosed();
    if (chosen.isEmpty()) return;

    // Read first: a file that is no picture must not leave an empty window.
    const QImage picture = LoadPicture(chosen);
    if (picture.isNull()) {
        ShowMessage(QString("The file:") + "\n\"" + chosen + "\"\ncannot be read as a picture.",
                    QMessageBox::Warning, QMessageBox::Ok, AppTitle);
        return;
    }

    auto* f = new ImageWindow(*gallery_);
    f->SetPicture(picture);
    f->setCaption(QFileInfo(chosen).fileName());
    // A window outside the grid gets the state of the set that is open.
    emit gallery_->singleImageLoaded(f);
    const QSize room = gallery_->area()->viewport()->size();
    f->move((room.width() - f->width()) / 2, (room.height() - f->height()) / 2);
    f->showInArea();
    f->repaint();
}

void ImageWindow::Zoom(bool in) {
    if (isMinimized() || isMaximized()) return;
    // Each step multiplies the exact size, not the whole pixels of the one before.
    const QSizeF size = view_->Stretch() ? zoomedSize_ : QSizeF(view_->size());
    if (in && size.width() > Designed::kZoomInLimit.pixels()) return;
    if (!in && size.width() < Designed::kZoomOutLimit.pixels()) return;
    view_->SetStretch(true);
    zoomedSize_ = size * (in ? kZoomFactor : 1.0 / kZoomFactor);
    view_->resize(Rounded(zoomedSize_));
    resize(Rounded(zoomedSize_ + QSizeF(Designed::kZoomFrame.pixels())));
}

void ImageWindow::zoomIn() { Zoom(true); }
void ImageWindow::zoomOut() { Zoom(false); }

void ImageWindow::RunCommand(QAction* action) {
    if (!action) return;
    // The shared commands run on the active window.
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    action->trigger();
}

void ImageWindow::ShowPictureMenu(QPoint at) {
    QMenu* menu = gallery_ ? gallery_->Commands().menu.data() : nullptr;
    if (!menu) return;
    if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
    menu->popup(view_->mapToGlobal(at));
}

void ImageWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedDatabase(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ImageWindow::dropEvent(QDropEvent* event) {
    const QString path = DraggedDatabase(event->mimeData());
    if (!gallery_ || path.isEmpty()) return;
    event->acceptProposedAction();
    emit gallery_->openDroppedDatabase(path);
}
