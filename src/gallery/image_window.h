// SPDX-License-Identifier: GPL-3.0-or-later
// ImageWindow: the child window that shows one picture, an extracted sketch
// of the current set or a bitmap loaded alone. The main window's image
// commands run on the active one through its slots; a right-click on the
// picture opens the shared Image menu.
#pragma once
#include "gallery/image_view.h"
#include "platform/forms.h"

#include <QImage>
#include <QPointer>
#include <QString>

class Gallery;
class QMimeData;
class GalleryHost;

class ImageWindow : public MdiChildForm {
    Q_OBJECT
public:
    // Loads the window inside the gallery's frame (hidden, one grid cell in
    // size, the recent items copied); ShowChild() shows it.
    explicit ImageWindow(Gallery& gallery);
    ~ImageWindow() override;

    // Reads a picture file; a null image when it cannot be read as one.
    static QImage LoadPicture(const QString& path);
    // The picture as it was loaded, whatever the zoom.
    const QImage& Picture() const { return Sketch->Picture(); }
    // Shown whole: a picture larger than the image area (a high-resolution
    // sketch, 320 x 320) at the whole part of its size that fits (160 x 160).
    void SetPicture(const QImage& picture);
    // The image number of the sketch shown (1 to 32767); 0 for a picture
    // loaded alone.
    int ImageNumber() const { return imageNumber_; }
    void SetImageNumber(int n) { imageNumber_ = n; }
    // What a drag of the picture carries: the picture at its own size, and
    // a PNG of it under the sketch's name, for file managers.
    QMimeData* PictureData();
    // In place of sketch n's picture, which is missing or cannot be read:
    // a plain text; the host turns the commands on the picture off.
    void ShowDamagedSketch(int n);

    // Whether the window shows a picture (not a damaged sketch's text).
    bool HasPicture() const { return !Picture().isNull() && Sketch->PlaceholderText().isEmpty(); }

    ImageView* Sketch = nullptr;

    // --- Used by the image actions --------------------------------------
    QString TempImagePath;  // the latest random-named copy for the shell
    QString SuggestedName;  // the name Save As proposes

public slots:
    // The image commands (image_actions.cpp): View and Open hand a copy to
    // the desktop, Print and Save As ask where.
    void viewImage();
    void openImage();
    void printImage();
    void saveImageAs();
    void copyImage();
    // Tools: a bitmap in a window of its own, and the zoom steps.
    void loadSingleImage();
    void zoomIn();
    void zoomOut();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Runs on every close: the last window's close changes the commands.
    bool MayClose() override;

private:
    GalleryHost* Host() const;  // nullptr once the main window is going away
    // The work folder of the gallery's session ("" once it is going away).
    QString WorkDir() const;
    void Zoom(bool in);
    // Runs a shared command on this window: it becomes the active one.
    void RunCommand(QAction* action);
    void ShowPictureMenu(QPoint at);
    void DragPicture();
    // The file name a PNG of the picture takes: the sketch's name as the
    // export names it, or the name of the file loaded alone.
    QString PictureFileName() const;
    // Writes the picture to a fresh random name in the work directory; the
    // system's reason when it could not, else empty.
    QString WriteTempCopy();
    // View and Open: the copy to the desktop's program for it.
    void HandToDesktop(const char* verb);

    QPointer<Gallery> gallery_;
    int imageNumber_ = 0;
};
