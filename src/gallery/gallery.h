// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery: the image windows of the database in use, laid out in a
// grid that fills the main window's multiple-document area, one set at a
// time, with paging between the sets and the export of every sketch. It
// works in the area it is given and tells what happened through its
// signals; the main window sets the command states.
#pragma once
#include "app/session.h"
#include "gallery/image_window.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <QSize>

#include <memory>
#include <vector>

class GalleryHost;
class QAction;
class QMdiArea;
class QMenu;

// The shared commands a picture runs itself: its right-click menu, a
// double-click (Open) and Ctrl with the wheel (the zooms).
struct PictureCommands {
    QPointer<QMenu> menu;
    QPointer<QAction> open, zoomIn, zoomOut;
};
class Session;

class Gallery : public QObject {
    Q_OBJECT
public:
    // The images and names it shows are the session's.
    Gallery(QMdiArea* area, const Session& session, GalleryHost& host);
    ~Gallery() override;

    QMdiArea* area() const { return area_; }
    // The image windows in the order they were opened; those closing are gone.
    std::vector<ImageWindow*> imageWindows() const;
    GalleryHost& Host() const { return host_; }
    const PictureCommands& Commands() const { return commands_; }
    void SetCommands(const PictureCommands& commands) { commands_ = commands; }
    const Session& session() const { return session_; }

    // No database shows more images than image numbers go.
    static constexpr int kMaxImageNumber = Session::kMaxImageNumber;

    // The grid for the inner area as it is now, and the set size, times the
    // multiplier of the command line (set_layout.cpp).
    void ComputeSetLayout();
    // The inner area has a new size: the grid and the set size are computed
    // again, and when they changed, the set that holds the first image of
    // the open set opens in the new grid.
    void FollowInnerSize();
    // Opens images First to Last (no further than the database has) into
    // the grid and reports the set shown.
    void ShowImageSet(int First, int Last);
    // Previous, Next, First and Last Images (paging.cpp): the set to go to,
    // counted from the one paging goes to already.
    enum class Page { Previous, Next, First, Last };
    void PageSets(Page page);
    // Opens the set that holds image n, unless it is open, and makes n's
    // window the active one (paging.cpp).
    void ShowSketch(int n);
    // Database > Export All Sketches (export.cpp).
    void ExportAllSketches();
    // Where pictures dragged out are written for the program they are
    // dropped on: a private folder beside the work directory, removed with
    // the gallery; "" when it cannot be made.
    QString DragFolder();

    // --- The state of the sets -------------------------------------------
    // One cell of the grid, the columns and rows of cells the area holds
    // (from 100 on with their fraction), and the images of a set.
    QSize cellSize() const { return cellSize_; }
    float columns() const { return columns_; }
    float rows() const { return rows_; }
    int setSize() const { return setSize_; }
    // The last image number of the set shown last, 0 before the first.
    int lastShown() const { return lastShown_; }
    // The set that paging goes to next, once the presses that came in are
    // counted; 0 for none.
    int pendingSet() const { return pendingSet_; }
    // Where Export All Sketches wrote last.
    const QString& lastExportFolder() const { return lastExportFolder_; }

    // The sets, numbered from 1: the last one, and the one open.
    int LastSet() const;
    int OpenSet() const;

signals:
    // An image window is loaded, and a window loaded alone (outside the
    // grid) is about to show.
    void imageWindowLoaded(ImageWindow* window);
    void singleImageLoaded(ImageWindow* window);
    // A window shows a damaged sketch in place of its picture.
    void sketchDamaged(ImageWindow* window);
    // The last image window is about to close; an image window has closed.
    void lastImageWindowClosing();
    void imageWindowClosed();
    // A file dialog of the gallery has closed.
    void dialogClosed();
    // The open set closed for another; a set is shown, with or without a
    // set before and after it; image n could not be loaded because the work
    // directory is gone, and the set stops there.
    void setChangeBegun();
    void setShown(bool previous, bool next);
    void imageLoadFailed(int n);
    // Export All Sketches: begun for count sketches, sketch n is next, done
    // with its result for the status bar.
    void exportBegun(int count);
    void exportProgress(int n, int count);
    void exportDone(const QString& status);
    // A database dropped on a picture: it is to open once the drop has ended.
    void openDroppedDatabase(const QString& path);

private:
    bool CanPage() const;
    void GoToPendingSet();
    void OpenSetAfresh(int set);

    QMdiArea* area_;
    const Session& session_;
    GalleryHost& host_;
    PictureCommands commands_;
    std::unique_ptr<QTemporaryDir> dragFolder_;
    QSize cellSize_;
    float columns_ = 0, rows_ = 0;
    int setSize_ = 0;
    int lastShown_ = 0;
    int pendingSet_ = 0;
    QString lastExportFolder_;
};
