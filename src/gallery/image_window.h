// SPDX-License-Identifier: GPL-3.0-or-later
// ImageWindow: the child window that shows one picture, an extracted sketch
// of the current set or a bitmap loaded alone. The main window's image
// commands run on the active one through its slots; a right-click on the
// picture opens the shared Image menu.
#pragma once
#include "gallery/image_view.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSizeF>
#include <QString>

class Gallery;
class QMimeData;
class GalleryHost;

class ImageWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    // Loads the window into the gallery's area, hidden and one grid cell in
    // size; showInArea() shows it.
    explicit ImageWindow(Gallery& gallery);
    ~ImageWindow() override;

    // The size of a window as loaded, one cell of the grid.
    static QSize LoadedSize();

    // The caption as given; the title shows a file name's "[*]" as it is.
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Shows the window and makes it the area's active one.
    void showInArea();
    // Once its close has begun the window no longer counts as open.
    bool isClosing() const { return closing_; }

    // Reads a picture file; a null image when it cannot be read as one.
    static QImage LoadPicture(const QString& path);
    // The picture as it was loaded, whatever the zoom.
    const QImage& Picture() const { return view_->Picture(); }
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
    bool HasPicture() const { return !Picture().isNull() && view_->PlaceholderText().isEmpty(); }

    // The picture's control.
    ImageView* view() const { return view_; }
    // The latest copy handed to the desktop, "" before the first.
    const QString& tempImagePath() const { return tempImagePath_; }
    // The name Save As proposed last.
    const QString& suggestedName() const { return suggestedName_; }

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
    // The last window's close changes the commands.
    void closeEvent(QCloseEvent* event) override;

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
    ImageView* view_;
    QString caption_;
    int imageNumber_ = 0;
    bool closing_ = false;
    // The picture's size as the zoom steps made it, before it is rounded
    // to whole pixels.
    QSizeF zoomedSize_;
    QString tempImagePath_;
    QString suggestedName_;
};
