// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/main_window.h"

#include "about/help.h"
#include "gallery/details_window.h"
#include "gallery/image_window.h"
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
#include "platform/msgbox.h"
#include "platform/native_path.h"
#include "platform/plain_text.h"
#include "platform/seam.h"
#include "platform/single_instance.h"
#include "platform/statusbar.h"
#include "platform/designed_sizes.h"
#include "platform/window_arrangements.h"
#include "platform/workdir.h"
#include "resources/pictures.h"
#include "services/file_dialogs.h"

#include <QAction>
#include <QActionGroup>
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
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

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
        CommandScope::AfterCommand(window_, std::move(command_));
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
        CommandScope::AfterCommand(window, std::move(command));
        return;
    }
    new PaintWaiter(window, std::move(command));
}

const QString kTitle = QString::fromLatin1(AppTitle);
// The first recent item while the list has no entry, disabled.
const QString kRecentPlaceholder = QStringLiteral("Recent Databases");

// The text Qt shows for a caption: the first "&" stays the access key,
// later ones are doubled so they show as themselves ("&1 /palm/R&D/...").
QString ShownText(const QString& caption) {
    const qsizetype first = caption.indexOf(QLatin1Char('&'));
    if (first < 0) return caption;
    QString tail = caption.mid(first + 1);
    tail.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption.left(first + 1) + tail;
}

// The window list's entries: "&1 Image 1/6"; a file name as it is.
QString WindowListText(int n, const QString& title) {
    return (n < 10 ? "&" : QString()) + QString::number(n) + " " + PlainMenuText(ShownTitle(title));
}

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

// How long a size must hold before the sets follow it.
constexpr int kSizeSettleMs = 200;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainWindow");
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    // Windows placed beyond the visible area can be scrolled to.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    setWindowTitle(kTitle);
    setWindowIcon(SkribbonIcon());
    // The frame shows the system's application-workspace colour.
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, pal.brush(QPalette::Dark));
    mdiArea_->setPalette(pal);

    gallery_ = std::make_unique<::Gallery>(mdiArea_, session_, static_cast<GalleryHost&>(*this));
    createActions();
    createMenus();
    createToolbar();
    createStatusBar();
    createExtraction();
    connectGallery();
    gallery_->SetCommands({imageMenu_, action(Command::OpenImage), action(Command::ZoomIn),
                           action(Command::ZoomOut)});
    // The menus and the picture commands follow the image window that is active.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { updateActions(); });
    // The Details window, while open, follows it too.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::updateSketchDetails);

    // A drag or a maximise sends many sizes; the grid follows the last.
    sizeSettled_ = new QTimer(this);
    sizeSettled_->setSingleShot(true);
    sizeSettled_->setInterval(kSizeSettleMs);
    connect(sizeSettled_, &QTimer::timeout, this, [this] {
        // Never under a running command: the sets would close its windows.
        if (CommandScope::Running()) sizeSettled_->start();
        else if (!working_) Gallery()->FollowInnerSize();
    });

    setOuterGeometry(Designed::kMainWindow.pixels());
    layOutStatusBar();  // nothing runs yet
    // However the program ends, the unload runs.
    UnloadOnSessionEnd(this);
}

MainWindow::~MainWindow() {
    // Qt closes the window only after this body, when the menus are gone:
    // nothing may reach them from here on.
    disconnect(mdiArea_, nullptr, this, nullptr);
    qDeleteAll(mdiArea_->subWindowList());
}

void MainWindow::createActions() {
    actions_.assign(static_cast<size_t>(Command::ShowAbout) + 1, nullptr);
    const QList<QIcon> pictures = ToolbarPictures();
    for (const CommandRow& row : CommandRows()) {
        if (row.command == Command::None) continue;
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(row.name));
        QList<QKeySequence> keys;
        if (*row.shortcut) keys << QKeySequence(QString::fromLatin1(row.shortcut));
        keys << QKeySequence::listFromString(QString::fromLatin1(row.moreShortcuts));
        a->setShortcuts(keys);
        // The keys work whichever menus the bar shows.
        a->setShortcutContext(Qt::WindowShortcut);
        QString text = ShownText(QString::fromLatin1(row.caption));
        if (row.moreShown) text += '\t' + QKeySequence::listToString(keys, QKeySequence::NativeText);
        a->setText(text);
        if (row.toolTip) {
            a->setToolTip(QString::fromLatin1(row.toolTip));
            a->setIcon(pictures.value(row.toolbarPosition - 1));
            a->setIconVisibleInMenu(false);
        }
        const Command command = row.command;
        connect(a, &QAction::triggered, this, [this, command] {
            CommandScope scope;
            runCommand(command);
        });
        addAction(a);
        actions_[static_cast<size_t>(command)] = a;
    }
}

QAction* MainWindow::action(Command command) const {
    const auto i = static_cast<size_t>(command);
    return i < actions_.size() ? actions_[i] : nullptr;
}

void MainWindow::runCommand(Command command) {
    using C = Command;
    switch (command) {
    case C::None: return;
    case C::OpenDatabase: openDatabase(); return;
    case C::ViewDatabase: viewDatabase(); return;
    case C::ExportAllSketches: exportAllSketches(); return;
    case C::ShowProperties: showProperties(); return;
    case C::OpenRecent1: openRecentDatabase(0); return;
    case C::OpenRecent2: openRecentDatabase(1); return;
    case C::OpenRecent3: openRecentDatabase(2); return;
    case C::OpenRecent4: openRecentDatabase(3); return;
    case C::OpenRecent5: openRecentDatabase(4); return;
    case C::Exit: exit(); return;
    case C::ViewImage: viewImage(); return;
    case C::OpenImage: openImage(); return;
    case C::PrintImage: printImage(); return;
    case C::SaveImageAs: saveImageAs(); return;
    case C::CopyImage: copyImage(); return;
    case C::ShowSketchDetails: showSketchDetails(); return;
    case C::LoadSingleImage: loadSingleImage(); return;
    case C::ZoomIn: zoomIn(); return;
    case C::ZoomOut: zoomOut(); return;
    case C::PreviousSet: previousSet(); return;
    case C::NextSet: nextSet(); return;
    case C::FirstSet: firstSet(); return;
    case C::LastSet: lastSet(); return;
    case C::FindSketch: findSketch(); return;
    case C::FindNext: findNext(); return;
    case C::FindPrevious: findPrevious(); return;
    case C::GoToSketch: goToSketch(); return;
    case C::Cascade: cascade(); return;
    case C::Tile: tile(); return;
    case C::ArrangeIcons: arrangeIcons(); return;
    case C::CloseAll: closeAll(); return;
    case C::ToggleFullScreen: toggleFullScreen(); return;
    case C::ShowDocumentation: showDocumentation(); return;
    case C::ShowAbout: showAbout(); return;
    }
}

namespace {

// The commands' toolbar pictures stay out of the menus (setIconVisibleInMenu),
// and so must the room for them: QMenu sizes an item for an icon it does
// not paint, which made every menu with toolbar commands wider.
class MenuWithoutPictures : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem withoutPicture(*item);
                withoutPicture.maxIconWidth = 0;
                return QProxyStyle::sizeFromContents(type, &withoutPicture, size, widget);
            }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

}  // namespace

void MainWindow::createMenus() {
    auto make = [this](MenuKind kind, CommandPlace layout, const QString& name) {
        auto* m = new QMenu(MenuCaption(kind), this);
        m->setObjectName(name);
        auto* look = new MenuWithoutPictures;
        look->setParent(m);
        m->setStyle(look);
        for (const CommandRow& row : CommandRows()) {
            if (row.menu != kind || !(row.place & layout)) continue;
            if (row.command == Command::None) m->addSeparator();
            else m->addAction(action(row.command));
        }
        menuBar()->addMenu(m);
        return m;
    };
    // In the bar's order; updateActions() shows the right ones.
    dataMenu_ = make(MenuKind::Data, InImageWindow, MenuName(MenuKind::Data));
    imageMenu_ = make(MenuKind::Image, InImageWindow, MenuName(MenuKind::Image));
    imageToolsMenu_ = make(MenuKind::Tools, InImageWindow, "menuImageTools");
    toolsMenu_ = make(MenuKind::Tools, InMainWindow, MenuName(MenuKind::Tools));
    imageWindowMenu_ = make(MenuKind::Window, InImageWindow, "menuImageWindow");
    windowMenu_ = make(MenuKind::Window, InMainWindow, MenuName(MenuKind::Window));
    helpMenu_ = make(MenuKind::Help, InImageWindow, MenuName(MenuKind::Help));

    // The window list, below the image windows' Window menu items.
    windowList_ = new QActionGroup(this);
    // Not exclusive: each entry shows a check box, the active one ticked, as
    // the list always has; it is made anew each time the menu opens.
    windowList_->setExclusive(false);
    connect(imageWindowMenu_, &QMenu::aboutToShow, this, &MainWindow::updateWindowList);
}

void MainWindow::updateWindowList() {
    for (QAction* a : windowList_->actions()) {
        imageWindowMenu_->removeAction(a);
        delete a;
    }
    const QList<QMdiSubWindow*> windows = mdiArea()->subWindowList();
    if (windows.isEmpty()) return;
    auto* line = new QAction(windowList_);
    line->setSeparator(true);
    imageWindowMenu_->addAction(line);
    QMdiSubWindow* current = mdiArea()->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        auto* a = new QAction(WindowListText(++n, w->windowTitle()), windowList_);
        a->setCheckable(true);
        a->setChecked(w == current);
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) mdiArea()->setActiveSubWindow(w);
        });
        imageWindowMenu_->addAction(a);
    }
}

QMenu* MainWindow::menu(MenuKind kind) const {
    const bool image = state_.imageWindowActive;
    switch (kind) {
    case MenuKind::Data: return dataMenu_;
    case MenuKind::Image: return imageMenu_;
    case MenuKind::Tools: return image ? imageToolsMenu_ : toolsMenu_;
    case MenuKind::Window: return image ? imageWindowMenu_ : windowMenu_;
    case MenuKind::Help: return helpMenu_;
    }
    return nullptr;
}

ImageWindow* MainWindow::activeImageWindow() const {
    // currentSubWindow, not activeSubWindow: the active window stays the
    // active one while a message box or another program has the focus.
    auto* w = qobject_cast<ImageWindow*>(mdiArea_->currentSubWindow());
    return w && !w->isClosing() ? w : nullptr;
}

void MainWindow::updateActions() {
    ImageWindow* active = activeImageWindow();
    state_.imageWindowActive = active != nullptr;
    state_.activeHasPicture = active && active->HasPicture();

    // Each menu as a whole; an item of a menu that is off is off too.
    const std::pair<QMenu*, MenuState> menus[] = {
        {dataMenu_, MenuStateOf(MenuKind::Data, InImageWindow, state_)},
        {imageMenu_, MenuStateOf(MenuKind::Image, InImageWindow, state_)},
        {imageToolsMenu_, MenuStateOf(MenuKind::Tools, InImageWindow, state_)},
        {toolsMenu_, MenuStateOf(MenuKind::Tools, InMainWindow, state_)},
        {imageWindowMenu_, MenuStateOf(MenuKind::Window, InImageWindow, state_)},
        {windowMenu_, MenuStateOf(MenuKind::Window, InMainWindow, state_)},
        {helpMenu_, MenuStateOf(MenuKind::Help, InImageWindow, state_)},
    };
    QList<QAction*> shownMenus;
    for (const auto& [m, shown] : menus) {
        m->menuAction()->setVisible(shown.visible);
        m->menuAction()->setEnabled(shown.enabled);
        if (shown.visible) shownMenus << m->menuAction();
    }
    // The bar holds only the menus it shows: a hidden Tools or Window menu
    // keeps its Alt key, and Qt would hand Alt+T or Alt+W to the hidden and
    // the shown one in turn.
    if (menuBar()->actions() != shownMenus) {
        for (QAction* a : menuBar()->actions()) menuBar()->removeAction(a);
        menuBar()->addActions(shownMenus);
    }
    const CommandPlace layout = state_.imageWindowActive ? InImageWindow : InMainWindow;
    auto menuOn = [&](MenuKind kind) {
        const MenuState shown = MenuStateOf(kind, layout, state_);
        return shown.visible && shown.enabled;
    };

    bool buttonsChanged = false;
    for (const CommandRow& row : CommandRows()) {
        QAction* a = action(row.command);
        if (!a) continue;
        // A button works whatever the menus show; a menu's item only with its menu.
        const bool on = CommandOn(row.command, state_) && (row.toolTip || menuOn(row.menu));
        if (a->isEnabled() != on) {
            a->setEnabled(on);
            buttonsChanged |= row.toolTip != nullptr;
        }
    }

    // The recent entries: one a database, an empty slot hidden, and the
    // first a disabled placeholder while the list is empty.
    const QStringList& paths = recentList_.Paths();
    const bool empty = recentList_.IsEmpty();
    for (int slot = 0; slot < RecentList::kSlots; ++slot) {
        QAction* a = action(kRecentCommands[slot]);
        const bool placeholder = empty && slot == 0;
        a->setText(placeholder ? kRecentPlaceholder : ShownText(RecentCaption(slot, paths[slot])));
        a->setVisible(placeholder || !paths[slot].isEmpty());
        a->setEnabled(!placeholder && !paths[slot].isEmpty());
    }
    // A state change shows while the user interface thread is busy.
    if (buttonsChanged) toolBar_->repaint();
}

void MainWindow::createToolbar() {
    toolBar_ = new QToolBar("Toolbar", this);
    toolBar_->setObjectName("Toolbar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar is always shown; no context menu to hide it.
    toolBar_->toggleViewAction()->setEnabled(false);
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const CommandRow* row : ToolbarCommands()) {
        if (row->newGroup && !toolBar_->actions().isEmpty()) toolBar_->addSeparator();
        toolBar_->addAction(action(row->command));
    }
    toolBar_->setIconSize(QSize(ToolbarPictureSize, ToolbarPictureSize));
    toolBar_->setFixedHeight(Designed::kToolbarHeight.pixels());
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void MainWindow::createStatusBar() {
    statusBar_ = new StatusBar(this);
    statusBar_->setObjectName("StatusBar");
    setStatusBar(statusBar_);
}

// What the window shows of an extraction, and the command states it sets.
void MainWindow::createExtraction() {
    extraction_ = new Extraction(session_, this, this);
    connect(extraction_, &Extraction::begun, this, [this] {
        mdiArea_->closeAllSubWindows();
        setWindowTitle(PlainTitle(kTitle + " - [" + ShownPath(session_.database()) + "]"));
        extractionBegun();
        statusBar_->setText(QString());
        statusBar_->repaintNow();
        QProgressBar* bar = statusBar_->progressBar();
        bar->setValue(bar->minimum());
    });
    connect(extraction_, &Extraction::databaseAccepted, this, &MainWindow::UpdateRecentList);
    connect(extraction_, &Extraction::statusChanged, this, [this](const QString& text, const QString& toolTip) {
        statusBar_->setText(text, toolTip);
        statusBar_->repaintNow();
    });
    connect(extraction_, &Extraction::runsBegun, this, [this](int count, const QString& status) {
        QProgressBar* bar = statusBar_->progressBar();
        bar->setMaximum(count);
        bar->setFormat(QStringLiteral("Esc stops"));
        bar->setTextVisible(true);
        statusBar_->setText(status);
        extractionProgress_ = std::make_unique<ProgressPainter>(statusBar_);
        extractionProgress_->Paint();
    });
    connect(extraction_, &Extraction::runsProgressed, this, [this](int ended, const QString& status) {
        statusBar_->progressBar()->setValue(ended);
        if (!status.isEmpty()) statusBar_->setText(status);
        if (extractionProgress_ && extractionProgress_->Due()) extractionProgress_->Paint();
    });
    connect(extraction_, &Extraction::runsEnded, this, [this] {
        statusBar_->progressBar()->setTextVisible(false);
        extractionProgress_.reset();  // painted once more
    });
    connect(extraction_, &Extraction::failed, this, &MainWindow::extractionFailed);
    connect(extraction_, &Extraction::finished, this, [this] {
        Gallery()->ComputeSetLayout();
        extractionDone();
        Gallery()->ShowImageSet(1, Gallery()->setSize());
    });
}

void MainWindow::ExtractDatabase() { extraction_->run(); }

// --- Load, resize, unload --------------------------------------------------

void MainWindow::load() {
    // 1, 2: the recent list, and the last database when its file is there.
    LoadRecentList();
    RestoreLastDatabase();

    // 3: no images yet.
    updateActions();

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
    updateActions();
}

void MainWindow::RestoreLastDatabase() {
    session_.setDatabase(StoredLastDatabase());
    const QString& database = session_.database();
    state_.lastDatabaseThere = !database.isEmpty() && QFileInfo(database).isFile();
    updateActions();
    if (state_.lastDatabaseThere) {
        setWindowTitle(PlainTitle(kTitle + " - [" + database + "]"));
        // Nothing is extracted before View: the empty window says how.
        statusBar_->setText("Database > View (Ctrl+V) shows " + QFileInfo(database).fileName() + ".");
        return;
    }
    // The stored value stays as it is. The window is not shown yet: no repaint.
    setStatusText(QStringLiteral("Please choose a Diddle or DiddleBug database."));
}

void MainWindow::UpdateRecentList() {
    // A name that is no text cannot be stored as text: it stays unlisted,
    // and the stored values keep theirs.
    const QString& database = session_.database();
    if (IsStandIn(database)) return;
    // A database already listed keeps its place.
    if (recentList_.Add(database)) updateActions();
    StoreLastDatabase(database);
}

void MainWindow::layOutStatusBar() { statusBar_->followWindow(this); }

void MainWindow::showProgress(bool working) {
    working_ = working;
    statusBar_->setWorking(working);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyPendingOnceFramed();
    layOutStatusBar();
    if (sizeSettled_) sizeSettled_->start();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) layOutStatusBar();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    unload();
    QMainWindow::closeEvent(event);
}

// --- Menus and toolbar -------------------------------------------------------

void MainWindow::openDatabase() {
    const QString chosen = ShowOpenDialog(QString(), DatabaseFolder(session_.database()), DatabaseFilters());
    toolBar_->repaint();
    if (!chosen.isEmpty()) OpenDatabaseFile(chosen);
}

// A fresh extraction from the database file itself.
void MainWindow::viewDatabase() { OpenDatabaseFile(session_.database()); }

void MainWindow::exportAllSketches() { Gallery()->ExportAllSketches(); }

void MainWindow::openRecentDatabase(int position) { OpenDatabaseFile(RecentDatabases().value(position)); }

void MainWindow::exit() {
    SavePlacement();
    close();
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
    if (runningInstance_) runningInstance_->TakeArrived();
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

void MainWindow::toggleFullScreen() {
    if (isFullScreen()) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        beforeFullScreen_.reset();
        return;
    }
    beforeFullScreen_ = Placement{isMaximized(), frameGeometry()};
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void MainWindow::showOpenSet(int set, int sets) {
    statusBar_->showOpenSet(set > 0 ? "Set " + QString::number(set) + " of " + QString::number(sets) : QString());
}

void MainWindow::showDocumentation() { ShowDocumentation(); }
void MainWindow::showAbout() { ShowAboutBox(this); }

// --- The image commands, on the active image window -----------------------------

void MainWindow::viewImage() { if (ImageWindow* w = activeImageWindow()) w->viewImage(); }
void MainWindow::openImage() { if (ImageWindow* w = activeImageWindow()) w->openImage(); }
void MainWindow::printImage() { if (ImageWindow* w = activeImageWindow()) w->printImage(); }
void MainWindow::saveImageAs() { if (ImageWindow* w = activeImageWindow()) w->saveImageAs(); }
void MainWindow::copyImage() { if (ImageWindow* w = activeImageWindow()) w->copyImage(); }

void MainWindow::showSketchDetails() {
    ImageWindow* image = activeImageWindow();
    if (!image) return;
    if (!details_) {
        details_ = new DetailsWindow(this);
        // The keys stay with the pictures; a click takes the window.
        details_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    details_->show();
    updateSketchDetails();
    details_->placeBeside(QRect(image->mapToGlobal(QPoint(0, 0)), image->size()));
    details_->raise();
}

void MainWindow::updateSketchDetails() {
    if (!details_ || !details_->isVisible()) return;
    // The current image window: while the Details window has the focus,
    // no child of the area is active, yet that one is still the user's.
    ImageWindow* image = activeImageWindow();
    if (!image) details_->showNoSketch();
    else if (image->ImageNumber() == 0) details_->showPictureAlone(image->caption());
    else details_->showSketch(image->caption(), session_.details(), image->ImageNumber());
}
void MainWindow::loadSingleImage() { if (ImageWindow* w = activeImageWindow()) w->loadSingleImage(); }
void MainWindow::zoomIn() { if (ImageWindow* w = activeImageWindow()) w->zoomIn(); }
void MainWindow::zoomOut() { if (ImageWindow* w = activeImageWindow()) w->zoomOut(); }

// --- The sets and the windows -----------------------------------------------------

void MainWindow::previousSet() { Gallery()->PageSets(::Gallery::Page::Previous); }
void MainWindow::nextSet() { Gallery()->PageSets(::Gallery::Page::Next); }
void MainWindow::firstSet() { Gallery()->PageSets(::Gallery::Page::First); }
void MainWindow::lastSet() { Gallery()->PageSets(::Gallery::Page::Last); }

void MainWindow::cascade() { CascadeKeepingSizes(mdiArea_); }

void MainWindow::tile() {
    // More than fit side by side: the set's own grid.
    TileSideBySide(mdiArea_, Gallery()->cellSize(), static_cast<int>(Gallery()->columns()));
}

void MainWindow::arrangeIcons() { ArrangeIcons(mdiArea_); }

// Each closing window tells the gallery; the last sets the state.
void MainWindow::closeAll() { mdiArea_->closeAllSubWindows(); }

// --- Accessors -----------------------------------------------------------------

void MainWindow::setStatusText(const QString& text) { statusBar_->setText(text); }
QString MainWindow::statusText() const { return statusBar_->text(); }
const QProgressBar* MainWindow::progressBar() const { return statusBar_->progressBar(); }

// --- The first show ---------------------------------------------------------------

void MainWindow::loadAndShow(const Session& start, const QString& file) {
    if (loaded_) {
        show();
        return;
    }
    loaded_ = true;
    session_ = start;
    load();
    show();
    handedFile_ = file;
    if (!handedFile_.isEmpty()) WhenPainted(this, [this] { OpenHandedFile(); });
}
