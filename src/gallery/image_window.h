// SPDX-License-Identifier: GPL-3.0-or-later
// ImageWindow: the child window that shows one picture, an extracted sketch
// of the current set or a bitmap loaded alone. It carries its own menu
// bar, handles its image, zoom and window commands and forwards the
// database, help and set commands to the gallery's host, the main window.
#pragma once
#include "gallery/image_control.h"
#include "platform/forms.h"

#include <QImage>
#include <QPointer>
#include <QString>

class Gallery;
class QMimeData;
class GalleryHost;
class Menu;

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

    // --- Handlers -------------------------------------------------------
    void mnuDataItem_Click(int Index);
    void mnuImageItem_Click(int Index) override;  // image_actions.cpp
    void mnuToolsItem_Click(int Index) override;
    void mnuWindowItem_Click(int Index) override;
    void mnuHelpItem_Click(int Index);
    void Sketch_DblClick();
    void Sketch_MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint At);

    // --- Controls -------------------------------------------------------
    ImageControl* Sketch = nullptr;
    Menu* mnuData = nullptr;    // 1, 2, 10, 11-15, 20, 21
    Menu* mnuImage = nullptr;   // 1-6
    Menu* mnuTools = nullptr;   // 1, 10, 11, 12, 20, 21, 22
    Menu* mnuWindow = nullptr;  // 1-4, then the window list
    Menu* mnuHelp = nullptr;    // 1, 2, 3

    // --- Used by the image actions --------------------------------------
    QString TempImagePath;  // the latest random-named copy for the shell
    QString SuggestedName;  // the name Save As proposes

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void Form_Load();
    void Form_Unload(bool& Cancel) override;

private:
    GalleryHost* Host() const;  // nullptr once the main window is going away
    // The work folder of the gallery's session ("" once it is going away).
    QString WorkDir() const;
    // The bar's menus in order; Database and Help as the main window's.
    void createMenus();
    void ShowRecentList(const QStringList& captions);
    void LoadSingleImage();
    void Zoom(bool in);
    // Image > Copy: the picture at its own size to the clipboard.
    void CopyPicture();
    void DragPicture();
    // The file name a PNG of the picture takes: the sketch's name as the
    // export names it, or the name of the file loaded alone.
    QString PictureFileName() const;
    // Writes the picture to a fresh random name in the work directory; the
    // system's reason when it could not, else empty.
    QString WriteTempCopy();
    // The steps of the Image menu's Print and Save As.
    void PrintImage();
    void SaveImageAs();

    QPointer<Gallery> gallery_;
    int imageNumber_ = 0;
};
