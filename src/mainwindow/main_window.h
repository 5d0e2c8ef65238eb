// SPDX-License-Identifier: GPL-3.0-or-later
// MainWindow: the multiple-document main window. It owns the menus shown while
// no image window is active, the toolbar that is always shown, and the
// bottom strip with the status bar, the progress bar and the size grip,
// and the gallery of image windows, whose host it is: the image windows'
// commands come in through it, and its reports set the command states.
// Handlers are public: the toolbar calls them with an item number. Sizes
// and positions are in twips.
#pragma once
#include "app/session.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/forms.h"
#include "recent/recent_list.h"

#include <QString>
#include <QStringList>

#include <QList>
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
class QLabel;
class QProgressBar;
class QTimer;
class QWidget;
class Menu;
class KeyedToolbar;
class SimpleStatusBar;
class ProgressPainter;
class PropertiesDialog;
class Extraction;

class MainWindow : public MdiFrame, private GalleryHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Handlers -------------------------------------------------------
    void mnuDataItem_Click(int Index);
    void mnuToolsItem_Click(int Index);  // the gallery's paging
    void mnuHelpItem_Click(int Index);
    void mnuWindowItem_Click(int Index);  // Full Screen
    void Toolbar_ButtonClick(const QString& Key);
    void Form_Load();    // the load sequence; ShowMainWindow runs it once
    void Form_Resize();  // the resize rule of the bottom strip
    // An extraction or an export runs: the progress bar is shown; else
    // the status text takes its room.
    void ShowProgress(bool working);
    // Which set is open, 0 for none: the field at the right of the status bar.
    void ShowOpenSet(int set, int sets);
    // F11: the whole screen, and back to the state before.
    void ToggleFullScreen();
    void Form_Unload();  // mainwindow/cleanup.cpp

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

    // --- Controls -------------------------------------------------------
    Menu* mnuData = nullptr;   // items 1, 2, 10, 11-15, 20, 21
    Menu* mnuTools = nullptr;  // items 21 to 24
    Menu* mnuWindow = nullptr;  // item 6
    Menu* mnuHelp = nullptr;   // items 1, 2, 3
    KeyedToolbar* Toolbar = nullptr;
    QWidget* BoxBottom = nullptr;
    SimpleStatusBar* StatusBar = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* WindowEdge = nullptr;
    QLabel* SetField = nullptr;  // "Set 3 of 5", at the right of the status bar

    // --- Accessors --------------------------------------------------------
    void SetStatusText(const QString& text);  // no repaint
    bool ButtonEnabled(const QString& Key) const;
    void SetButtonEnabled(const QString& Key, bool enabled);
    // Bottom strip in twips.
    int StatusBarWidth() const;
    // The five slots of the recent list, "" for an empty one.
    const QStringList& RecentDatabases() const { return recentList_.Paths(); }

protected:
    // A file dropped on the window opens as Open would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // --- The gallery's host (gallery_host.cpp) ------------------------------
    QStringList RecentCaptions() const override;
    bool SetCommandsOn() const override;
    void DataCommand(int Index) override;
    void ToolsCommand(int Index) override;
    void HelpCommand(int Index) override;
    void WindowCommand(int Index) override;
    void OpenDroppedDatabase(const QString& path) override;
    void ImageWindowLoaded(MdiChildForm* window) override;
    void SingleImageLoaded(MdiChildForm* window) override;
    void SketchDamaged(MdiChildForm* window) override;
    void LastImageWindowClosing() override;
    void DialogClosed() override;
    void SetChangeBegun() override;
    void SetShown(bool previous, bool next) override;
    void ImageLoadFailed(int n) override;
    void ExportBegun(int count) override;
    void ExportProgress(int n, int count) override;
    void ExportDone(const QString& status) override;

    void createMenus();
    void createToolbar();
    void createBottomStrip();
    void createExtraction();

    void ShowStatusRoom();
    // Tools > Find Sketch, Find Next / Previous, Go to Sketch (find.cpp).
    void FindSketch();
    void FindAgain(int step);
    void ShowMatch();
    void GoToSketch();
    void ShowProperties();
    void OpenHandedFile();
    void ShowRecentList();

    Session session_;
    RecentList recentList_;

    std::unique_ptr<::Gallery> gallery_;
    // While Export All Sketches runs: its painter, and the toolbar to put
    // back afterwards.
    std::unique_ptr<ProgressPainter> exportProgress_;
    // The extraction of the session's database, and its painter while the
    // per-image runs go on.
    Extraction* extraction_ = nullptr;
    std::unique_ptr<ProgressPainter> extractionProgress_;
    std::vector<std::pair<QString, bool>> exportButtons_;
    bool loaded_ = false;
    bool working_ = false;  // the progress bar is shown
    // The latest search, its matches (image numbers) and the one shown.
    QString findQuery_;
    QList<int> matches_;
    int matchAt_ = 0;
    QPointer<PropertiesDialog> properties_;
    // Runs once the window's size has settled: the sets follow it.
    QTimer* sizeSettled_ = nullptr;
    // Where the window was before it took the whole screen: what Exit saves.
    struct Placement {
        bool maximized;
        QRect twips;
    };
    std::optional<Placement> beforeFullScreen_;
    QString handedFile_;  // to open once the window is free
    friend void ShowMainWindow(const Session& start);
    friend void TakeHandOver(const QString& path);
};

// The database the command line names ("skribbon FILE", "skribbon /N
// FILE"), made absolute; "" for none. A lone "/N" is the set multiplier.
QString StartDatabase(const QStringList& arguments);

// The one main window, created on first use. After it is destroyed the
// next call makes a fresh one.
MainWindow* TheMainWindow();
// Creates the main window when needed and shows it. The first time it
// takes the tools and the work folder of start and runs its load; the
// file of the command line opens once the window is painted.
void ShowMainWindow(const Session& start);
// A later start's file ("" for none) for the main window, also before the
// window is up: the location dialog then comes to the front, and the main
// window opens the file when it shows.
void TakeHandOver(const QString& path);
