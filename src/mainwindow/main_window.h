// SPDX-License-Identifier: GPL-3.0-or-later
// MainWindow: the multiple-document main window. It owns one action per
// command, which its one menu bar, its toolbar and the image windows share;
// the bottom strip with the status bar, the progress bar and the size grip;
// and the gallery of image windows, whose host it is. updateActions()
// derives every action's state and the menus shown from the program's
// state; the image commands run on the active image window.
#pragma once
#include "app/command_table.h"
#include "app/session.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "mainwindow/command_states.h"
#include "recent/recent_list.h"

#include <QString>
#include <QStringList>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QProgressBar;
class QTimer;
class QWidget;
class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QToolBar;
class ImageWindow;
class StatusBar;
class ProgressPainter;
class PropertiesDialog;
class DetailsWindow;
class Extraction;
class RunningInstance;

class MainWindow : public QMainWindow, private GalleryHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The area of the image windows.
    QMdiArea* mdiArea() const { return mdiArea_; }
    // The image window that the image commands run on, or nullptr.
    ImageWindow* activeImageWindow() const;
    // The outer placement, frame included, in pixels. Given before the
    // window is shown, it is applied once the window manager has framed it.
    QRect outerGeometry() const { return frameGeometry(); }
    void setOuterGeometry(const QRect& outer);

    // The action of a command, shared by the menus and the toolbar.
    QAction* action(Command command) const;
    // The menu of a kind as the bar shows it now (the image window's form of
    // Tools and Window while one is active).
    QMenu* menu(MenuKind kind) const;
    QToolBar* toolBar() const { return toolBar_; }
    // The window list of the image windows' Window menu, one action a
    // window, checked for the active one.
    QActionGroup* windowList() const { return windowList_; }

    // Derives every action's enabled and visible state, and which menus
    // show, from the program's state and the active image window.
    void updateActions();
    const ProgramState& state() const { return state_; }

    void load();              // the load sequence; loadAndShow runs it once
    // The first time, takes the tools and the work folder of start, runs the
    // load, shows the window and opens file ("" for none) as Open would once
    // the window is painted; later it only shows the window.
    void loadAndShow(const Session& start, const QString& file);
    bool isLoaded() const { return loaded_; }
    // What the running instance holds, which the end gives back and a
    // handed file asks for the later starts queued meanwhile; nullptr for
    // none (a window made without a start).
    void setRunningInstance(RunningInstance* instance) { runningInstance_ = instance; }
    // The clean-up however the program ends, once (mainwindow/cleanup.cpp).
    void unload();

    // --- What the extraction reports --------------------------------------
    void extractionBegun();
    void extractionFailed(const QString& statusText);
    void extractionDone();

public slots:
    void openDatabase();
    void viewDatabase();
    void exportAllSketches();
    void showProperties();
    void openRecentDatabase(int position);  // 0 to 4
    void exit();
    void viewImage();
    void openImage();
    void printImage();
    void saveImageAs();
    void copyImage();
    // Image > Details: the window beside the pictures, following the active one.
    void showSketchDetails();
    void loadSingleImage();
    void zoomIn();
    void zoomOut();
    void previousSet();
    void nextSet();
    void firstSet();
    void lastSet();
    void findSketch();  // find.cpp
    void findNext();
    void findPrevious();
    void goToSketch();
    void cascade();
    void tile();
    void arrangeIcons();
    void closeAll();
    // F11: the whole screen, and back to the state before.
    void toggleFullScreen();
    void showDocumentation();
    void showAbout();

public:
    // --- Procedures of other parts of the program ----------------------
    // The one way a path comes in (Open, View, a recent entry, the FILE
    // argument, a drop): its content decides. A file that is no sketch
    // database, or one of the two unsupported kinds, is refused with a
    // message and changes nothing; a database becomes the session's
    // database and is extracted.
    void OpenDatabaseFile(const QString& path);
    // A file handed over by a later start of the program ("" for none): the
    // window comes to the front and opens the file as a FILE argument would,
    // once the command that runs has ended. Of the files handed over
    // meanwhile only the latest opens.
    void OpenFromOutside(const QString& path);
    // Database > Properties: the dialog, or nullptr while none is open.
    PropertiesDialog* Properties() const;
    // Extracts the session's database and opens its first set.
    void ExtractDatabase();
    // The recent list: the session's database at its head, stored, shown.
    void UpdateRecentList();
    void LoadRecentList();       // from the store, shown
    void RestoreLastDatabase();  // the session's database as stored, when its file is there
    void RestorePlacement();                         // mainwindow/placement.cpp
    void SavePlacement();                            // mainwindow/placement.cpp

    // The image windows, their sets and the export.
    ::Gallery* Gallery() const { return gallery_.get(); }

    // What the window works on: the tools, the work folder, the database
    // in use and what its extraction found.
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    static constexpr int kMaxImageNumber = ::Gallery::kMaxImageNumber;

    // --- The bottom strip -------------------------------------------------
    QString statusText() const;
    const QProgressBar* progressBar() const;
    // The status bar: the status text, the open set, the progress bar and
    // the size grip.
    const StatusBar* bottomStrip() const { return statusBar_; }

    // --- Accessors --------------------------------------------------------
    // The five slots of the recent list, "" for an empty one.
    const QStringList& RecentDatabases() const { return recentList_.Paths(); }

protected:
    // A file dropped on the window opens as Open would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // --- The gallery's host (gallery_host.cpp) ------------------------------
    bool SetCommandsOn() const override;
    // --- What the gallery tells (gallery_host.cpp) ------------------------
    void connectGallery();
    void OpenDroppedDatabase(const QString& path);
    void ImageWindowLoaded(ImageWindow* window);
    void SingleImageLoaded(ImageWindow* window);
    void SketchDamaged(ImageWindow* window);
    void LastImageWindowClosing();
    void DialogClosed();
    void SetChangeBegun();
    void SetShown(bool previous, bool next);
    void ImageLoadFailed(int n);
    void ExportBegun(int count);
    void ExportProgress(int n, int count);
    void ExportDone(const QString& status);

    // Placement (placement.cpp): the outer geometry asked for, with Qt's
    // least size; applied again once the window is framed.
    void applyOuterGeometry(const QRect& outer);
    void applyPendingOnceFramed();

    void createActions();
    void createMenus();
    void createToolbar();
    void updateWindowList();
    // The Details window shows the sketch of the active image window.
    void updateSketchDetails();
    void runCommand(Command command);
    void createStatusBar();
    void createExtraction();

    // The resize rule of the bottom strip.
    void layOutStatusBar();
    // An extraction or an export runs: the progress bar is shown; else
    // the status text takes its room.
    void showProgress(bool working);
    // Which set is open, 0 for none: at the right of the status text.
    void showOpenSet(int set, int sets);
    void setStatusText(const QString& text);  // no repaint
    // Find Next and Previous (find.cpp).
    void FindAgain(int step);
    void ShowMatch();
    void OpenHandedFile();
    void ShowRecentList();

    QMdiArea* mdiArea_ = nullptr;
    // An outer placement asked for before the frame's size was known.
    std::optional<QRect> pendingGeometry_;
    Session session_;
    RecentList recentList_;
    ProgramState state_;
    std::vector<QAction*> actions_;  // by Command
    // The menus of the bar: Database, Image, Tools and Window in the image
    // windows' form, Tools and Window in the main window's, Help.
    QMenu* dataMenu_ = nullptr;
    QMenu* imageMenu_ = nullptr;
    QMenu* imageToolsMenu_ = nullptr;
    QMenu* imageWindowMenu_ = nullptr;
    QMenu* toolsMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QActionGroup* windowList_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    StatusBar* statusBar_ = nullptr;

    std::unique_ptr<::Gallery> gallery_;
    // While Export All Sketches runs: its painter.
    std::unique_ptr<ProgressPainter> exportProgress_;
    // The extraction of the session's database, and its painter while the
    // per-image runs go on.
    Extraction* extraction_ = nullptr;
    std::unique_ptr<ProgressPainter> extractionProgress_;
    bool loaded_ = false;
    bool working_ = false;  // the progress bar is shown
    // The latest search, its matches (image numbers) and the one shown.
    QString findQuery_;
    QList<int> matches_;
    int matchAt_ = 0;
    QPointer<PropertiesDialog> properties_;
    QPointer<DetailsWindow> details_;
    // Runs once the window's size has settled: the sets follow it.
    QTimer* sizeSettled_ = nullptr;
    // Where the window was before it took the whole screen: what Exit saves.
    struct Placement {
        bool maximized;
        QRect outer;
    };
    std::optional<Placement> beforeFullScreen_;
    QString handedFile_;  // to open once the window is free
    RunningInstance* runningInstance_ = nullptr;
};

// The database the command line names ("skribbon FILE", "skribbon /N
// FILE"), made absolute; "" for none. A lone "/N" is the set multiplier.
QString StartDatabase(const QStringList& arguments);
