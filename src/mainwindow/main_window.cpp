// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/main_window.h"

#include "about/help.h"
#include "app/command_line.h"
#include "app/command_table.h"
#include "app/build_info.h"
#include "app/session.h"
#include "extraction/database_file.h"
#include "extraction/extraction.h"
#include "mainwindow/cleanup.h"
#include "mainwindow/command_states.h"
#include "mainwindow/progress_painter.h"
#include "mainwindow/properties_dialog.h"
#include "platform/commands.h"
#include "platform/menus.h"
#include "platform/msgbox.h"
#include "platform/native_path.h"
#include "platform/plain_text.h"
#include "platform/seam.h"
#include "platform/single_instance.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/twips.h"
#include "platform/workdir.h"
#include "resources/pictures.h"
#include "services/file_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

QPointer<MainWindow> theMainWindow;

// A later start's file that came before the main window was up.
QString handedBeforeShow;

// How long a file waits for its window to be shown at most: a window that
// stays hidden must not keep it from opening.
constexpr int kPaintWaitMs = 2000;

void BringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// Waits for the first exposure of a window, when its widgets are painted,
// and then posts a command.
class PaintWaiter : public QObject {
public:
    PaintWaiter(QWidget* window, std::function<void()> command)
        : QObject(window), window_(window), command_(std::move(command)) {
        window->windowHandle()->installEventFilter(this);
        QTimer::singleShot(kPaintWaitMs, this, [this] { Post(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Seen before the window paints; the command runs after it.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) Post();
        return false;
    }

private:
    void Post() {
        if (posted_) return;
        posted_ = true;
        Commands::Post(window_, std::move(command_));
        deleteLater();
    }

    QWidget* window_;
    std::function<void()> command_;
    bool posted_ = false;
};

// Runs command once window is painted on the screen: while a long command
// runs nothing paints, so one started earlier would leave it black.
void WhenPainted(QWidget* window, std::function<void()> command) {
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        Commands::Post(window, std::move(command));
        return;
    }
    new PaintWaiter(window, std::move(command));
}

const QString kTitle = QString::fromLatin1(AppTitle);
// The first recent item while the list has no entry, disabled.
const QString kRecentPlaceholder = QStringLiteral("Recent Databases");

QStringList DatabaseFilters() {
    // A database is known by its content: a renamed backup ("DiddleBugDB
    // (1).pdb", "my backup.PDB") shows under the first filter too.
    return {DialogFilter("Palm databases (*.pdb)", "*.pdb"),
            DialogFilter("All Diddle/DiddleBug databases",
                         "diddledb.pdb doodledb.pdb diddleidb.pdb diddlebugdb.pdb"),
            DialogFilter("Diddle databases (scratch buffer)", "diddledb.pdb doodledb.pdb"),
            DialogFilter("Diddle databases (saved sketches)", "diddleidb.pdb"),
            DialogFilter("DiddleBug databases", "diddlebugdb.pdb"),
            DialogFilter("All files (*)", "*")};
}

// Backups are opened where the last one was found; without one, from home.
// Never where the dialog last ended: that may be an export's folder.
QString DatabaseFolder(const QString& lastDatabase) {
    if (!lastDatabase.isEmpty()) {
        const QString folder = QFileInfo(ShownPath(lastDatabase)).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    return QDir::homePath();
}

// Designed sizes of the main window and its bottom strip.
constexpr int kDesignedLeft = 3675, kDesignedTop = 1680;
constexpr int kDesignedWidth = 7920, kDesignedHeight = 4215;
constexpr int kToolbarHeight = 510;
constexpr int kBoxBottomHeight = 270;
constexpr int kStatusBarWidth = 4125, kStatusBarHeight = 270;
constexpr int kProgressLeft = 4155, kProgressTop = 30, kProgressHeight = 240;
constexpr int kEdgeSize = 210, kEdgeTop = 60;

// How long a size must hold before the sets follow it.
constexpr int kSizeSettleMs = 200;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MdiFrame(parent) {
    setObjectName("MainWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setWindowTitle(kTitle);
    setWindowIcon(SkribbonIcon());
    // The frame shows the system's application-workspace colour.
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, pal.brush(QPalette::Dark));
    mdiArea()->setPalette(pal);

    gallery_ = std::make_unique<::Gallery>(this, session_, static_cast<GalleryHost&>(*this));
    createMenus();
    createToolbar();
    createBottomStrip();
    createExtraction();
    // The picture buttons follow the image window that is active.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this] { FollowActiveImageWindow(this); });

    // A drag or a maximise sends many sizes; the grid follows the last.
    sizeSettled_ = new QTimer(this);
    sizeSettled_->setSingleShot(true);
    sizeSettled_->setInterval(kSizeSettleMs);
    connect(sizeSettled_, &QTimer::timeout, this, [this] {
        if (!working_) Gallery()->FollowInnerSize();
    });

    Move(kDesignedLeft, kDesignedTop, kDesignedWidth, kDesignedHeight);
    ShowStatusRoom();  // nothing runs yet
    // However the program ends, the unload runs.
    UnloadOnSessionEnd(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::createMenus() {
    mnuData = AddMenu(MenuName(MenuKind::Data), MenuCaption(MenuKind::Data));
    AddMenuItems(mnuData, MenuKind::Data, InMainWindow);
    mnuData->Click = [this](int Index) { mnuDataItem_Click(Index); };

    mnuTools = AddMenu(MenuName(MenuKind::Tools), MenuCaption(MenuKind::Tools));
    AddMenuItems(mnuTools, MenuKind::Tools, InMainWindow);
    mnuTools->Click = [this](int Index) { mnuToolsItem_Click(Index); };

    mnuWindow = AddMenu(MenuName(MenuKind::Window), MenuCaption(MenuKind::Window));
    AddMenuItems(mnuWindow, MenuKind::Window, InMainWindow);
    mnuWindow->Click = [this](int Index) { mnuWindowItem_Click(Index); };

    mnuHelp = AddMenu(MenuName(MenuKind::Help), MenuCaption(MenuKind::Help));
    AddMenuItems(mnuHelp, MenuKind::Help, InMainWindow);
    mnuHelp->Click = [this](int Index) { mnuHelpItem_Click(Index); };
}

void MainWindow::createToolbar() {
    Toolbar = new KeyedToolbar("Toolbar", this);
    for (const CommandRow* row : ToolbarCommands()) {
        if (row->newGroup) Toolbar->AddSeparator();
        Toolbar->AddButton(QString::fromLatin1(row->key), QString::fromLatin1(row->toolTip));
    }
    Toolbar->SetImageList(ToolbarPictures());
    const int height = TwipsToPixelsY(kToolbarHeight);
    Toolbar->setIconSize(QSize(ToolbarPictureSize, ToolbarPictureSize));
    Toolbar->setFixedHeight(height);
    addToolBar(Qt::TopToolBarArea, Toolbar);
    connect(Toolbar, &KeyedToolbar::ButtonClick, this, &MainWindow::Toolbar_ButtonClick);
}

void MainWindow::createBottomStrip() {
    BoxBottom = new QWidget(this);
    BoxBottom->setObjectName("BoxBottom");
    BoxBottom->setFixedHeight(TwipsToPixelsY(kBoxBottomHeight));

    StatusBar = new SimpleStatusBar(BoxBottom);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setGeometry(0, 0, TwipsToPixelsX(kStatusBarWidth), TwipsToPixelsY(kStatusBarHeight));

    ProgressBar = new QProgressBar(BoxBottom);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setGeometry(TwipsToPixelsX(kProgressLeft), TwipsToPixelsY(kProgressTop),
                             TwipsToPixelsX(100), TwipsToPixelsY(kProgressHeight));

    SetField = new QLabel(StatusBar);
    SetField->setObjectName("SetField");
    SetField->setTextFormat(Qt::PlainText);
    SetField->setVisible(false);
    StatusBar->addPermanentWidget(SetField);

    WindowEdge = new QLabel(BoxBottom);
    WindowEdge->setObjectName("WindowEdge");
    const QSize edge(TwipsToPixelsX(kEdgeSize), TwipsToPixelsY(kEdgeSize));
    WindowEdge->setPixmap(SizeGripPicture(edge));
    WindowEdge->setGeometry(0, TwipsToPixelsY(kEdgeTop), edge.width(), edge.height());

    SetBottomStrip(BoxBottom);
}

// What the window shows of an extraction, and the command states it sets.
void MainWindow::createExtraction() {
    extraction_ = new Extraction(session_, this, this);
    connect(extraction_, &Extraction::begun, this, [this] {
        if (ActiveForm() || !ChildForms().empty()) UnloadChildForms();
        setWindowTitle(PlainTitle(kTitle + " - [" + ShownPath(session_.database()) + "]"));
        EnterBusyState(this);
        StatusBar->SetSimpleText(QString());
        StatusBar->Refresh();
        ProgressBar->setValue(ProgressBar->minimum());
    });
    connect(extraction_, &Extraction::databaseAccepted, this, &MainWindow::UpdateRecentList);
    connect(extraction_, &Extraction::statusChanged, this, [this](const QString& text, const QString& toolTip) {
        StatusBar->SetSimpleText(text, toolTip);
        StatusBar->Refresh();
    });
    connect(extraction_, &Extraction::runsBegun, this, [this](int count, const QString& status) {
        ProgressBar->setMaximum(count);
        ProgressBar->setFormat(QStringLiteral("Esc stops"));
        ProgressBar->setTextVisible(true);
        StatusBar->SetSimpleText(status);
        extractionProgress_ = std::make_unique<ProgressPainter>(this);
        extractionProgress_->Paint();
    });
    connect(extraction_, &Extraction::runsProgressed, this, [this](int ended, const QString& status) {
        ProgressBar->setValue(ended);
        if (!status.isEmpty()) StatusBar->SetSimpleText(status);
        if (extractionProgress_ && extractionProgress_->Due()) extractionProgress_->Paint();
    });
    connect(extraction_, &Extraction::runsEnded, this, [this] {
        ProgressBar->setTextVisible(false);
        extractionProgress_.reset();  // painted once more
    });
    connect(extraction_, &Extraction::failed, this, [this](const QString& status) { EnterFailureState(this, status); });
    connect(extraction_, &Extraction::finished, this, [this] {
        Gallery()->ComputeSetLayout();
        EnterLoadedState(this);
        Gallery()->ShowImageSet(1, Gallery()->SetSize);
    });
}

void MainWindow::ExtractDatabase() { extraction_->run(); }

// --- Load, resize, unload --------------------------------------------------

void MainWindow::Form_Load() {
    // 1, 2: the recent list, and the last database when its file is there.
    LoadRecentList();
    RestoreLastDatabase();

    // 3: no images yet.
    EnterStartState(this);

    // 4: where the window was last time.
    RestorePlacement();

    // 5: the work directory. A refusal is told once; each extraction then
    // fails at its checks of the files it expects there.
    QString reason;
    if (!EnsureWorkDir(session_.workDir(), &reason))
        ShowMessage(reason, QMessageBox::Warning, QMessageBox::Ok, kTitle);
    // Images a killed session left behind are no one's any more; only in
    // a directory named as ours, as the clean-up at exit.
    if (session_.workDir().endsWith(QLatin1String("/~skribbon"))) RemoveNumberedImages(session_.workDir());
}

// --- The recent list ----------------------------------------------------------

void MainWindow::LoadRecentList() {
    recentList_.Load();
    ShowRecentList();
}

void MainWindow::RestoreLastDatabase() {
    session_.setDatabase(StoredLastDatabase());
    const QString& database = session_.database();
    if (!database.isEmpty() && QFileInfo(database).isFile()) {
        setWindowTitle(PlainTitle(kTitle + " - [" + database + "]"));
        // Nothing is extracted before View: the empty window says how.
        StatusBar->SetSimpleText("Database > View (Ctrl+V) shows " + QFileInfo(database).fileName() +
                                 ".");
        return;
    }
    // The stored value stays as it is.
    EnterNothingToViewState(this);
}

void MainWindow::UpdateRecentList() {
    // A name that is no text cannot be stored as text: it stays unlisted,
    // and the stored values keep theirs.
    const QString& database = session_.database();
    if (IsStandIn(database)) return;
    // A database already listed keeps its place.
    if (recentList_.Add(database)) ShowRecentList();
    StoreLastDatabase(database);
}

// The Database items 11 to 15 made from the list. An empty slot keeps its
// item, hidden (only an edited store leaves a gap between entries).
void MainWindow::ShowRecentList() {
    const QStringList& paths = recentList_.Paths();
    for (int slot = 0; slot < RecentList::kSlots; ++slot) {
        const int item = DataItem::FirstRecent + slot;
        mnuData->SetItemCaption(item, RecentCaption(slot, paths[slot]));
        mnuData->SetItemVisible(item, !paths[slot].isEmpty());
    }
    const bool empty = recentList_.IsEmpty();
    if (empty) {
        mnuData->SetItemCaption(DataItem::FirstRecent, kRecentPlaceholder);
        mnuData->SetItemVisible(DataItem::FirstRecent, true);
    }
    mnuData->SetItemEnabled(DataItem::FirstRecent, !empty);
}

void MainWindow::Form_Resize() {
    const int W = Width();
    const bool maximized = WindowState() == Qt::WindowMaximized;
    // Maximised, the size grip is not drawn and the bar reaches further.
    WindowEdge->setVisible(!maximized);
    WindowEdge->move(TwipsToPixelsX(W - 330), WindowEdge->y());
    ShowStatusRoom();
    const int width = W - kStatusBarWidth - (maximized ? 150 : 405);
    // Too narrow (or minimised): the bar keeps its width; a negative width
    // must never reach the control.
    if (width < 0) return;
    ProgressBar->resize(TwipsToPixelsX(width), ProgressBar->height());
}

void MainWindow::ShowProgress(bool working) {
    working_ = working;
    Form_Resize();
}

// While work runs the status text has its designed width and the progress
// bar the rest; otherwise the text has the bar's room too, so that a long
// closing text ("...exported to /home/...") can be read.
void MainWindow::ShowStatusRoom() {
    ProgressBar->setVisible(working_);
    SetField->setVisible(!working_ && !SetField->text().isEmpty());
    const int barEnd = Width() - (WindowState() == Qt::WindowMaximized ? 120 : 375);
    const int width = working_ ? kStatusBarWidth : std::max(kStatusBarWidth, barEnd);
    StatusBar->resize(TwipsToPixelsX(width), StatusBar->height());
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    MdiFrame::resizeEvent(event);
    Form_Resize();
    if (sizeSettled_) sizeSettled_->start();
}

void MainWindow::changeEvent(QEvent* event) {
    MdiFrame::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Form_Unload();
    MdiFrame::closeEvent(event);
}

// --- Menus and toolbar -------------------------------------------------------

void MainWindow::mnuDataItem_Click(int Index) {
    switch (Index) {
    case DataItem::Open: {
        const QString chosen = ShowOpenDialog(QString(), DatabaseFolder(session_.database()), DatabaseFilters());
        Toolbar->Refresh();
        if (chosen.isEmpty()) return;
        OpenDatabaseFile(chosen);
        return;
    }
    case DataItem::ExportAll:
        Gallery()->ExportAllSketches();
        return;
    case DataItem::Properties:
        ShowProperties();
        return;
    case DataItem::View:  // a fresh extraction from the database file itself
        OpenDatabaseFile(session_.database());
        return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:  // a recent database
        OpenDatabaseFile(RecentDatabases().value(Index - DataItem::FirstRecent));
        return;
    case DataItem::Exit:
        SavePlacement();
        close();
        return;
    default:
        return;
    }
}

void MainWindow::OpenFromOutside(const QString& path) {
    BringToFront(this);
    if (path.isEmpty()) return;
    const bool waiting = !handedFile_.isEmpty();
    handedFile_ = path;
    if (!waiting) WhenPainted(this, [this] { OpenHandedFile(); });
}

void MainWindow::OpenHandedFile() {
    // Later starts that queued up while a long command ran: the latest counts.
    TakeArrivedHandOvers();
    const QString path = std::exchange(handedFile_, QString());
    if (!path.isEmpty()) OpenDatabaseFile(path);
}

void MainWindow::OpenDatabaseFile(const QString& path) {
    // The content decides, before anything changes: a refused file leaves
    // the windows, the caption, the recent list and the commands as they are.
    const sk::palm::FileLook look = LookAtDatabase(path);
    if (look.verdict != sk::palm::Verdict::Database) {
        ShowMessage(RefusalText(ShownPath(path), look), QMessageBox::Warning, QMessageBox::Ok, kTitle);
        return;
    }
    session_.setDatabase(path);
    // The matches and the properties were of the database before.
    matches_.clear();
    if (properties_) properties_->close();
    ExtractDatabase();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    OpenDroppedDatabase(path);
}

QString StartDatabase(const QStringList& arguments) {
    QString file;
    if (arguments.size() == 1 && !IsMultiplierForm(arguments[0])) file = arguments[0];
    if (arguments.size() == 2 && IsMultiplierForm(arguments[0])) file = arguments[1];
    return file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
}

void MainWindow::mnuWindowItem_Click(int Index) {
    if (Index == WindowItem::FullScreen) ToggleFullScreen();
}

void MainWindow::ToggleFullScreen() {
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        beforeFullScreen_.reset();
        return;
    }
    beforeFullScreen_ = Placement{WindowState() == Qt::WindowMaximized, QRect(Left(), Top(), Width(), Height())};
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void MainWindow::ShowOpenSet(int set, int sets) {
    SetField->setText(set > 0 ? "Set " + QString::number(set) + " of " + QString::number(sets) : QString());
    ShowStatusRoom();
}

void MainWindow::mnuHelpItem_Click(int Index) {
    if (Index == HelpItem::Documentation) ShowDocumentation();
    else if (Index == HelpItem::About) ShowAboutBox(this);
}

void MainWindow::Toolbar_ButtonClick(const QString& Key) {
    const CommandRow* row = ToolbarCommand(Key);
    if (!row) return;
    if (!RunsOnImageWindow(*row)) {
        if (row->menu == MenuKind::Data) mnuDataItem_Click(row->index);
        else if (row->menu == MenuKind::Tools) mnuToolsItem_Click(row->index);
        return;
    }
    // The image buttons are enabled only while an image window is open;
    // without one there is nothing to run. The window's own handler runs:
    // Close All must not delete it under that.
    MdiChildForm* child = ActiveForm();
    if (!child) return;
    Commands::Run(child, [child, row] {
        if (row->menu == MenuKind::Image) child->mnuImageItem_Click(row->index);
        else if (row->menu == MenuKind::Tools) child->mnuToolsItem_Click(row->index);
        else child->mnuWindowItem_Click(row->index);
    });
}

// --- Accessors -----------------------------------------------------------------

void MainWindow::SetStatusText(const QString& text) { StatusBar->SetSimpleText(text); }
bool MainWindow::ButtonEnabled(const QString& Key) const { return Toolbar->ButtonEnabled(Key); }
void MainWindow::SetButtonEnabled(const QString& Key, bool enabled) {
    Toolbar->SetButtonEnabled(Key, enabled);
}
int MainWindow::StatusBarWidth() const { return PixelsToTwipsX(StatusBar->width()); }

// --- The one main window ----------------------------------------------------------

MainWindow* TheMainWindow() {
    if (!theMainWindow) theMainWindow = new MainWindow;
    return theMainWindow;
}

void ShowMainWindow(const Session& start) {
    MainWindow* f = TheMainWindow();
    if (f->loaded_) {
        f->show();
        return;
    }
    f->loaded_ = true;
    f->session_ = start;
    f->Form_Load();
    f->show();
    // "skribbon FILE", or the file of a later start before the window was
    // up, the later one first: opened as Open would.
    f->handedFile_ = std::exchange(handedBeforeShow, QString());
    if (f->handedFile_.isEmpty()) f->handedFile_ = StartDatabase(seam().Arguments());
    if (!f->handedFile_.isEmpty()) WhenPainted(f, [f] { f->OpenHandedFile(); });
}

void TakeHandOver(const QString& path) {
    if (theMainWindow && theMainWindow->loaded_) {
        theMainWindow->OpenFromOutside(path);
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            BringToFront(w);
    if (!path.isEmpty()) handedBeforeShow = path;
}
