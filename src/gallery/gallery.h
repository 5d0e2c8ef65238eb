// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery: the image windows of the database in use, laid out in a
// grid that fills the main window's inner area, one set at a time, with
// paging between the sets and the export of every sketch. It works in the
// frame it is given and tells its host what happened; the host sets the
// command states. Sizes and positions are in twips.
#pragma once
#include "app/session.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class GalleryHost;
class MdiChildForm;
class MdiFrame;
class QAction;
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
    Gallery(MdiFrame* frame, const Session& session, GalleryHost& host);
    ~Gallery() override;

    MdiFrame* Frame() const { return frame_; }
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
    int CellWidth = 0, CellHeight = 0;
    float Columns = 0, Rows = 0;
    int SetSize = 0, CurColumn = 0, CurRow = 0, LastShown = 0;
    // The set that paging goes to next, once the presses that came in are
    // counted; 0 for none.
    int PendingSet = 0;
    QString LastExportFolder;  // where Export All Sketches wrote last

    // The sets, numbered from 1: the last one, and the one open.
    int LastSet() const;
    int OpenSet() const;

signals:
    // An image window is loaded, and a window loaded alone (outside the
    // grid) is about to show.
    void imageWindowLoaded(MdiChildForm* window);
    void singleImageLoaded(MdiChildForm* window);
    // A window shows a damaged sketch in place of its picture.
    void sketchDamaged(MdiChildForm* window);
    // The last image window closes.
    void lastImageWindowClosing();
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

    MdiFrame* frame_;
    const Session& session_;
    GalleryHost& host_;
    PictureCommands commands_;
    std::unique_ptr<QTemporaryDir> dragFolder_;
};
