// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/image_window.h"

#include "app/build_info.h"
#include "app/session.h"
#include "extraction/database_file.h"
#include "gallery/export.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/msgbox.h"
#include "platform/twips.h"
#include "recent/recent_list.h"
#include "services/file_dialogs.h"

#include <QClipboard>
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

// Designed image area; one grid cell adds the window's frame to it.
constexpr int kSketchSize = 2430;
constexpr int kLoadFrameX = 120;
constexpr int kLoadFrameY = 405;
// The frame a zoom step leaves around the picture.
constexpr int kZoomFrameX = 90;
constexpr int kZoomFrameY = 375;
constexpr double kZoomFactor = 1.2;
constexpr float kZoomInLimit = 12000;
constexpr float kZoomOutLimit = 1200;

int ToTwips(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

ImageWindow::ImageWindow(Gallery& gallery) : MdiChildForm(gallery.Frame()), gallery_(&gallery) {
    setObjectName("ImageWindow");
    SetFixedBorder(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    SubWindow()->setWindowIcon(Frame()->windowIcon());
    // A database dropped on the picture opens as on the main window.
    setAcceptDrops(true);

    Sketch = new ImageView(this);
    Sketch->setObjectName("Sketch");
    Sketch->Move(0, 0, kSketchSize, kSketchSize);
    // A double-click opens the picture as Image > Open does, where this
    // window may; Ctrl with the wheel zooms as Zoom In and Zoom Out do.
    connect(Sketch, &ImageView::DblClick, this, [this] { if (gallery_) RunCommand(gallery_->Commands().open); });
    connect(Sketch, &ImageView::ZoomWheel, this, [this](bool in) {
        if (gallery_) RunCommand(in ? gallery_->Commands().zoomIn : gallery_->Commands().zoomOut);
    });
    connect(Sketch, &ImageView::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
        if (button == Qt::RightButton) ShowPictureMenu(at);
    });
    connect(Sketch, &ImageView::DragOut, this, &ImageWindow::DragPicture);

    if (gallery_) emit gallery_->imageWindowLoaded(this);
    SetOuterSize(kSketchSize + kLoadFrameX, kSketchSize + kLoadFrameY);
}

ImageWindow::~ImageWindow() = default;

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
    const int roomX = TwipsToPixelsX(kSketchSize - ImageView::BorderTwipsX());
    const int roomY = TwipsToPixelsY(kSketchSize - ImageView::BorderTwipsY());
    int reduction = 1;
    if (roomX > 0 && roomY > 0)
        reduction = std::max({1, (picture.width() + roomX - 1) / roomX, (picture.height() + roomY - 1) / roomY});
    Sketch->SetPicture(picture, reduction);
}

void ImageWindow::copyImage() {
    if (Picture().isNull()) return;
    QGuiApplication::clipboard()->setImage(Picture());
}

QString ImageWindow::PictureFileName() const {
    if (ImageNumber() == 0) return QFileInfo(Caption()).completeBaseName() + ".png";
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
    drag->setPixmap(QPixmap::fromImage(Sketch->ShownPicture()));
    drag->exec(Qt::CopyAction);
}

void ImageWindow::ShowDamagedSketch(int n) {
    Sketch->SetPlaceholderText("Sketch " + QString::number(n) + " is damaged");
    if (gallery_) emit gallery_->sketchDamaged(this);
}

bool ImageWindow::MayClose() {
    // This window still counts while it closes.
    if (gallery_ && Frame()->ChildForms().size() == 1) emit gallery_->lastImageWindowClosing();
    return true;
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
    f->SetCaption(QFileInfo(chosen).fileName());
    // A window outside the grid gets the state of the set that is open.
    emit gallery_->singleImageLoaded(f);
    f->Move(ToTwips(Frame()->ScaleWidth() / 2.0 - f->Width() / 2.0),
            ToTwips(Frame()->ScaleHeight() / 2.0 - f->Height() / 2.0));
    f->ShowChild();
    f->Refresh();
}

void ImageWindow::Zoom(bool in) {
    if (WindowState() != Qt::WindowNoState) return;
    if (in && Sketch->Width() > kZoomInLimit) return;
    if (!in && Sketch->Width() < kZoomOutLimit) return;
    Sketch->SetStretch(true);
    const double factor = in ? kZoomFactor : 1.0 / kZoomFactor;
    Sketch->SetWidth(static_cast<float>(static_cast<double>(Sketch->Width()) * factor));
    Sketch->SetHeight(static_cast<float>(static_cast<double>(Sketch->Height()) * factor));
    SetOuterSize(ToTwips(Sketch->Width() + kZoomFrameX), ToTwips(Sketch->Height() + kZoomFrameY));
}

void ImageWindow::zoomIn() { Zoom(true); }
void ImageWindow::zoomOut() { Zoom(false); }

void ImageWindow::RunCommand(QAction* action) {
    if (!action) return;
    // The shared commands run on the active window.
    Frame()->mdiArea()->setActiveSubWindow(SubWindow());
    action->trigger();
}

void ImageWindow::ShowPictureMenu(QPoint at) {
    QMenu* menu = gallery_ ? gallery_->Commands().menu.data() : nullptr;
    if (!menu) return;
    Frame()->mdiArea()->setActiveSubWindow(SubWindow());
    menu->popup(Sketch->mapToGlobal(at));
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
