// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls and their placement, the start state, the
// toolbar and the menus, the Database commands that stop before an
// extraction, Exit, and the resize rule of the bottom strip.
#include "mainwindow/main_window_fixture.h"

#include "platform/settings.h"
#include "platform/designed_sizes.h"
#include "resources/pictures.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

// The fixture hands over a window that is already loaded, so the designed title, icon and position
// are read from a second window of the test's own. The rest is measured on the loaded one.
TEST_F(MainWindowFixture, ControlsHaveTheirDesignedPlacement) {
    {
        // As designed, before the load restores a placement.
        MainWindow designed;
        EXPECT_EQ(designed.windowTitle(), "Skribbon");
        EXPECT_FALSE(designed.windowIcon().isNull());
        EXPECT_EQ(Twips(&designed), QRect(3675, 1680, 7920, 4215));
    }
    EXPECT_EQ(PixelsToTwipsY(form->toolBar()->height()), 510);
    // The strip is the window's status bar, the full width along its bottom edge.
    const StatusBar* strip = Strip(form);
    EXPECT_EQ(form->statusBar(), strip);
    // The heights in the strip add up to its 270 twips: the size grip starts at 60 and is 210
    // high, so it ends at the bottom edge.
    const int stripHeight = TwipsToPixelsY(270);
    EXPECT_EQ(strip->geometry(), QRect(0, form->height() - stripHeight, form->width(), stripHeight));
    // Nothing runs: the status text has the progress bar's room as well.
    const int barEnd = TwipsToPixelsX(4155) + OuterWidth(form) - TwipsToPixelsX(4125) - TwipsToPixelsX(405);
    // barEnd is the progress bar's left edge plus the width the bar would have: 4155 + W - 4125 -
    // 405, or W - 375 twips for an outer width W. The hidden bar leaves all of that to the text.
    EXPECT_EQ(strip->textLabel()->geometry(), QRect(0, 0, barEnd, stripHeight));
    EXPECT_TRUE(form->progressBar()->isHidden());
    EXPECT_EQ(form->progressBar()->height(), TwipsToPixelsY(240));
    EXPECT_EQ(strip->sizeGrip()->y(), TwipsToPixelsY(60));
    EXPECT_EQ(strip->sizeGrip()->size(), QSize(TwipsToPixelsX(210), TwipsToPixelsY(210)));
    // The inner area lies between the toolbar and the bottom strip.
    EXPECT_GT(InnerTwips(form).width(), 0);
    const QMdiArea* area = form->mdiArea();
    // The expected height is the distance from the top of the MDI area to the strip, less whatever
    // the area's own frame takes from its viewport. mapTo gives that top in the window's
    // coordinates, the same ones strip->y() uses.
    EXPECT_EQ(InnerTwips(form).height(),
              PixelsToTwipsY(strip->y() - area->mapTo(form, QPoint(0, 0)).y()) -
                  PixelsToTwipsY(area->height() - area->viewport()->height()));
}

// The window icon is drawn at the size it is asked for, the five sizes it
// offers among them, and the disabled look is the style's.
TEST_F(MainWindowFixture, WindowIconIsDrawnAtEachSizeAskedFor) {
    const QIcon icon = SkribbonIcon();
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    // Counts the pixels that are not fully transparent, whatever their colour, so faint edge
    // pixels count too.
    auto inked = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    // 20 is not among the sizes the icon offers, so it shows that a size in between is met as
    // well.
    for (const int size : {16, 20, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        // QIcon may hand back a pixmap smaller than the one asked for, so the size is checked
        // first. The bounds below are worked out from size and would mean nothing for another one.
        ASSERT_EQ(image.size(), QSize(size, size));
        // A picture, not an empty square nor a filled one.
        EXPECT_GT(inked(image), size * size / 8);
        // Together with the line above this sets both bounds: at 16 by 16, more than 32 and fewer
        // than 256 pixels must be inked.
        EXPECT_LT(inked(image), size * size);
    }
    EXPECT_NE(icon.pixmap(32, 32, QIcon::Disabled).toImage(), icon.pixmap(32, 32).toImage());
}

TEST_F(MainWindowFixture, StartsWithoutDatabase) {
    EXPECT_EQ(StatusText(form), "Please choose a Diddle or DiddleBug database.");
    EXPECT_FALSE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(On(form, "actionOpenDatabase"));
    EXPECT_TRUE(On(form, "actionExit"));
    EXPECT_FALSE(MenuVisible(form, MenuKind::Tools));
    EXPECT_TRUE(MenuVisible(form, MenuKind::Help));
    EXPECT_TRUE(ButtonOn(form, "actionExit"));
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase"));
    for (const QString& key : kAllButDataExit) {
        // Opening a database is the one command of this list that is on at the start, as checked
        // above. Everything else in it needs a database or an image.
        if (key == "actionOpenDatabase") continue;
        EXPECT_FALSE(ButtonOn(form, key)) << key.toStdString();
    }
    // The work directory is the user's alone.
    const QFile::Permissions perms = QFile::permissions(session().workDir());
    EXPECT_EQ(perms & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // In QFile's permission flags the low byte holds the group and other bits, so zero here means
    // that neither has any access. The owner's three rights are checked separately above.
    EXPECT_EQ(perms & 0x00FF, 0);
    EXPECT_TRUE(seam.messages.empty());
}

// Does without the fixture, whose SetUp demands a usable work directory. The seam, the session and
// the program are therefore set up here by hand.
TEST(MainWindowLoad, AWorkDirThatCannotBeUsedIsToldOnce) {
    TestSeam seam;
    SeamGuard guard(&seam);
    QTemporaryDir tmp;
    Session start;
    start.setWorkDir(tmp.path() + "/~skribbon");
    // An ordinary file now takes the very path the work directory should have, so the load can
    // neither create the directory nor use what is there.
    QFile f(start.workDir());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Program program;
    program.showMainWindow(start);
    // Exactly one message is expected, and the ASSERT also protects the reads of messages[0]
    // below. The load must carry on after it, as the visible window shows further down.
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(seam.messages[0].prompt.isEmpty());
    EXPECT_TRUE(program.mainWindow()->isVisible());
    delete program.mainWindow();
}

TEST_F(MainWindowFixture, TheOneMainWindowStartsOverOnceDestroyed) {
    EXPECT_EQ(program.mainWindow(), form);
    // A second show while the window lives must neither replace it nor load it again.
    program.showMainWindow(start);  // the load runs once
    EXPECT_EQ(program.mainWindow(), form);
    const QString workDir = session().workDir();
    // An empty path would make QDir mean the current directory, and removeRecursively below would
    // then delete that. The ASSERT ends the test before it can happen.
    ASSERT_FALSE(workDir.isEmpty());
    delete form;
    // Asking for the main window after the old one was deleted creates a new one, but does not
    // load it.
    MainWindow* fresh = program.mainWindow();
    EXPECT_NE(fresh, nullptr);
    form = fresh;
    // Not loaded yet: the next show runs the load again, which makes the
    // work directory.
    ASSERT_TRUE(QDir(workDir).removeRecursively());
    program.showMainWindow(start);
    // The directory was removed just before the show, so its return is the proof that the load ran
    // a second time for the new window.
    EXPECT_TRUE(QFileInfo(workDir).isDir()) << "the load did not run again";
}

TEST_F(MainWindowFixture, ToolbarHasSixteenButtonsInGroups) {
    const QStringList keys = {"actionExit",  "actionOpenDatabase",   "actionViewDatabase",    "actionViewImage",
                              "actionOpenImage",   "actionPrintImage",   "actionSaveImageAs",   "actionLoadSingleImage",
                              "actionZoomIn", "actionZoomOut", "actionPreviousSet", "actionNextSet",
                              "actionCascade",  "actionTile",   "actionArrangeIcons",    "actionCloseAll"};
    const QStringList tips = {"Exit Skribbon [Ctrl+E]", "Open Database [Ctrl+O]",
                              "View Database [Ctrl+V]", "View Image [F2]",
                              "Open Image [F3]",        "Print Image [Ctrl+P]",
                              "Save Image As... [F12]", "Load Single Image [F4]",
                              "Zoom In [F5]",           "Zoom Out [F6]",
                              "Previous Images [F7]",   "Next Images [F8]",
                              "Cascade Windows",        "Tile Windows",
                              "Arrange Icons",          "Close All Windows"};
    // ToolbarNames leaves out the separators, which is why the bar's own actions are read again
    // below. The ASSERT also makes sure that the keys name real buttons before the loops look them
    // up.
    ASSERT_EQ(ToolbarNames(form->toolBar()), keys);
    // The bar itself, separators included: "|" marks one.
    QStringList shown;
    for (QAction* a : form->toolBar()->actions()) shown << (a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(shown.join(" "),
              "actionExit | actionOpenDatabase actionViewDatabase | actionViewImage actionOpenImage | "
              "actionPrintImage | actionSaveImageAs | actionLoadSingleImage | actionZoomIn actionZoomOut | "
              "actionPreviousSet actionNextSet | actionCascade actionTile actionArrangeIcons actionCloseAll");
    QList<QImage> pictures;
    for (int i = 0; i < keys.size(); ++i) {
        // Keys and tips are paired by position, so a button added or moved needs the same change
        // in both lists.
        EXPECT_EQ(Action(form, keys[i])->toolTip(), tips[i]);
        const QIcon icon = Action(form, keys[i])->icon();
        ASSERT_FALSE(icon.isNull()) << keys[i].toStdString();
        pictures << icon.pixmap(24, 24).toImage();
    }
    // Sixteen different pictures, none of them blank.
    for (int i = 0; i < pictures.size(); ++i) {
        // Counts the inked pixels among the 576 of a 24 by 24 picture; more than 60 must be
        // visible.
        int inked = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) inked += qAlpha(pictures[i].pixel(x, y)) > 0;
        EXPECT_GT(inked, 60) << keys[i].toStdString();
        // Comparing with the earlier pictures only covers each pair once, 120 pairs for 16
        // buttons.
        for (int j = 0; j < i; ++j) EXPECT_NE(pictures[i], pictures[j]) << keys[i].toStdString();
    }
}

TEST_F(MainWindowFixture, MenusHaveTheirItemsCaptionsAndShortcuts) {
    MainWindow designed;  // the recent captions as designed, before the load
    MainWindow* f = &designed;
    struct Item {
        MenuKind menu;
        const char* name;  // "-" for a line
        const char* caption;
        const char* shortcut;
    };
    const std::vector<Item> items = {
        {MenuKind::Data, "actionOpenDatabase", "&Open", "Ctrl+O"},
        {MenuKind::Data, "actionViewDatabase", "&View", "Ctrl+V"},
        {MenuKind::Data, "actionExportAllSketches", "&Export All Sketches...", "Ctrl+Shift+S"},
        {MenuKind::Data, "actionShowProperties", "&Properties...", ""},
        {MenuKind::Data, "-", "", ""},
        {MenuKind::Data, "actionOpenRecent1", "Recent Database 1", ""},
        {MenuKind::Data, "actionOpenRecent2", "Recent Database 2", ""},
        {MenuKind::Data, "actionOpenRecent3", "Recent Database 3", ""},
        {MenuKind::Data, "actionOpenRecent4", "Recent Database 4", ""},
        {MenuKind::Data, "actionOpenRecent5", "Recent Database 5", ""},
        {MenuKind::Data, "-", "", ""},
        {MenuKind::Data, "actionExit", "&Exit", "Ctrl+E"},
        {MenuKind::Tools, "actionPreviousSet", "&Previous Images", "F7"},
        {MenuKind::Tools, "actionNextSet", "&Next Images", "F8"},
        {MenuKind::Tools, "actionFirstSet", "&First Images", "Home"},
        {MenuKind::Tools, "actionLastSet", "L&ast Images", "End"},
        {MenuKind::Tools, "-", "", ""},
        {MenuKind::Tools, "actionFindSketch", "Fin&d Sketch...", "Ctrl+F"},
        {MenuKind::Tools, "actionFindNext", "Find Ne&xt", "Ctrl+G"},
        {MenuKind::Tools, "actionFindPrevious", "Find Pre&vious", "Ctrl+Shift+G"},
        {MenuKind::Tools, "actionGoToSketch", "&Go to Sketch...", "Ctrl+L"},
        {MenuKind::Window, "actionToggleFullScreen", "&Full Screen", "F11"},
        {MenuKind::Help, "actionShowDocumentation", "&Documentation", "F1"},
        {MenuKind::Help, "-", "", ""},
        {MenuKind::Help, "actionShowAbout", "&About Skribbon...", ""},
    };
    // The table's names are gathered by menu in the order they are written, and the result is
    // compared with the whole menu. Rows of one menu must therefore stand in menu order, with a
    // "-" row wherever a separator belongs; a missing, extra or misplaced item fails.
    std::map<MenuKind, QStringList> names;
    for (const Item& it : items) {
        names[it.menu] << it.name;
        // Separators have no name to look up; they count only in the comparison of the lists
        // below.
        if (QString(it.name) == "-") continue;
        EXPECT_EQ(Caption(f, it.name), it.caption) << it.name;
        // An empty shortcut in the table is a check too: it equals the empty key sequence of an
        // action without one. For an action with several, shortcut() gives the first, so Exit
        // passes here with Ctrl+E alone.
        EXPECT_EQ(Action(f, it.name)->shortcut(), QKeySequence(it.shortcut)) << it.name;
    }
    for (const auto& [kind, list] : names) {
        QMenu* menu = MenuOf(f, kind);
        EXPECT_EQ(ItemNames(menu), list) << menu->objectName().toStdString();
        // A separator is a bare line: the style would draw any text beside it.
        for (QAction* a : menu->actions())
            if (a->isSeparator()) {
                EXPECT_TRUE(a->text().isEmpty());
            }
    }
    // Exit answers Ctrl+Q too, and its item says so.
    EXPECT_EQ(Action(f, "actionExit")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+E"), QKeySequence("Ctrl+Q")}));
    // text() holds the caption, a tab and then both keys, as a menu shows whatever follows a tab
    // in its shortcut column. Caption gave just "&Exit" for the same action in the table above.
    EXPECT_EQ(Action(f, "actionExit")->text(), "&Exit\tCtrl+E; Ctrl+Q");

    // These last checks look at the loaded window again, not the designed one, since hiding the
    // Tools menu is the load's work.
    EXPECT_EQ(MenusInBar(form), QStringList({"&Database", "&Window", "&Help"})) << "the load hides the Tools menu";
    EXPECT_FALSE(MenuVisible(form, MenuKind::Tools));
}

// The image commands of the toolbar run on the active image window only.
TEST_F(MainWindowFixture, ImageAndWindowButtonsRunOnTheActiveImageWindow) {
    seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 2)};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(Images().size(), 2u);
    ImageWindow* first = Images()[0];
    ImageWindow* active = Images()[1];
    MakeActive(active);
    // Both sizes are noted before the click: zooming must widen the active window and leave the
    // other exactly as it was.
    const QSize firstSize = first->size(), activeSize = active->size();
    QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, "actionZoomIn")), Qt::LeftButton);
    EXPECT_EQ(first->size(), firstSize);
    EXPECT_GT(active->width(), activeSize.width());
    QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, "actionSaveImageAs")), Qt::LeftButton);
    // The first dialog was the one that opened the database, so the save dialog is the second, at
    // index 1. No answer is scripted for it, which cancels the save.
    ASSERT_EQ(seam.dialogs.size(), 2u);
    EXPECT_TRUE(seam.dialogs[1].save);
    EXPECT_EQ(seam.dialogs[1].proposedName, "Sketch 2.png") << "the active window's own number";
    QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, "actionCloseAll")), Qt::LeftButton);
    EXPECT_TRUE(Images().empty());
}

// A button that is off does nothing when clicked, nor does its key.
TEST_F(MainWindowFixture, ButtonsThatAreOffDoNothing) {
    const Snapshot before = Snapshot::Of(form);
    for (const QString& name : kAllButDataExit) {
        // The list also holds the Open button, which is on and would bring up its dialog.
        if (ButtonOn(form, name)) continue;
        QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, name)), Qt::LeftButton);
        for (const QKeySequence& keys : Action(form, name)->shortcuts())
            QTest::keySequence(form, keys);
    }
    // Commands may be posted rather than run at once. Running the queue here lets a click or key
    // that was wrongly accepted show its effect before the checks.
    RunPostedCommands();
    EXPECT_TRUE(seam.dialogs.empty());
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowFixture, OpenButtonAsksForADatabase) {
    QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, "actionOpenDatabase")), Qt::LeftButton);
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_FALSE(seam.dialogs[0].save);
}

TEST_F(MainWindowFixture, CancelledOpenChangesNothing) {
    // With a path already in the session, a cancelled dialog that cleared or replaced it would
    // show up in the snapshot's current field.
    session().setDatabase(Path("kept/diddledb.pdb"));
    const Snapshot before = Snapshot::Of(form);
    Press(form, "actionOpenDatabase");  // no answer: cancelled
    EXPECT_EQ(seam.dialogs.size(), 1u);
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(MainWindowFixture, RecentEntryExtractsItsDatabase) {
    const QString path = Database("Palm/DiddleBugDB.pdb", 2);
    Settings().setText("RecDiddleBase_02", path);
    // The setting is written after the fixture's load, so the list has to be read again before its
    // second item stands for this path. The number in the key and the one given to RecentAction
    // are the same.
    form->LoadRecentList();
    Press(form, RecentAction(2));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(session().database(), path);
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
}

TEST_F(MainWindowFixture, RecentEntryWhoseFileIsGoneIsToldAndKept) {
    session().setDatabase(Path("kept/diddledb.pdb"));
    // mkpath creates the last part as a directory too, so this path exists and has a proper
    // database name. It gets past the check for a missing file and must be turned down with the
    // other message.
    QDir().mkpath(Path("folder/diddledb.pdb"));  // a directory is no database
    const QString gone = Path("gone/diddlebugdb.pdb"), folder = Path("folder/diddledb.pdb");
    for (const auto& [path, message] :
         {std::pair{gone, "The database:\n\"" + gone + "\"\ndoes not exist anymore."},
          std::pair{folder, "The file:\n\"" + folder + "\"\nis not a Diddle or DiddleBug database."}}) {
        Settings().setText("RecDiddleBase_05", path);
        form->LoadRecentList();
        // Taken after the list is read, because the snapshot includes the menu captions and the
        // new entry changes one of them. Equality afterwards shows that the entry is still listed
        // and that the session kept its former database.
        const Snapshot before = Snapshot::Of(form);
        // Both cases share one seam, so the first one's message has to go before exactly one is
        // expected again.
        seam.messages.clear();
        Press(form, RecentAction(5));
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].prompt, message);
        EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(seam.messages[0].title, "Skribbon");
        EXPECT_TRUE(Snapshot::Of(form) == before);
    }
}

TEST_F(MainWindowFixture, SeparatorsDoNothing) {
    const Snapshot before = Snapshot::Of(form);
    // The lines of every menu, and Export All with its folder question
    // unanswered.
    for (QMenu* menu : form->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (a->isSeparator()) a->trigger();
    Press(form, "actionExportAllSketches");
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(seam.dialogs.empty() && seam.messages.empty() && seam.starts.empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowFixture, ExitClosesTheMainWindowFromMenuAndToolbar) {
    for (const char* how : {"menu", "toolbar"}) {
        // A QPointer turns null when its window is destroyed, so it can be tested safely after
        // Exit. A plain pointer would dangle.
        QPointer<MainWindow> f = form;
        if (QString(how) == "menu") Press(form, "actionExit");
        else QTest::mouseClick(form->toolBar()->widgetForAction(Action(form, "actionExit")), Qt::LeftButton);
        // Either outcome will do at this point: the window is already destroyed, or it is hidden
        // and waiting for its deletion.
        EXPECT_FALSE(f && f->isVisible()) << how;
        // A deletion put off with deleteLater waits for the event loop, which does not run here,
        // so the event is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << how;
        // The next round, and the fixture after the last one, need a live window again.
        program.showMainWindow(start);
        form = program.mainWindow();
    }
}

TEST_F(MainWindowFixture, ExitWorksInTheFailureState) {
    session().setDatabase(Path("gone/diddledb.pdb"));
    // The path in the session leads to no file, so the extraction fails and leaves the window in
    // the state checked next.
    form->ExtractDatabase();
    ExpectFailureState();
    QPointer<MainWindow> f = form;
    Press(form, "actionExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    // Exit destroyed the window form pointed to; this gives the fixture a new one for its
    // clean-up.
    form = program.mainWindow();
}

TEST_F(MainWindowFixture, ResizeRuleForNormalAndMaximizedWindows) {
    const int text = TwipsToPixelsX(4125);
    form->showNormal();
    // All three widths exceed the 4530 twips that the text's 4125 and the 405 at the right end
    // take up. An outer width of 7920 leaves the bar 7920 - 4530 = 3390 twips.
    for (int widthTwips : {7920, 12000, 6000}) {
        form->resize(TwipsToPixelsX(widthTwips), form->height());
        const int W = OuterWidth(form);
        EXPECT_TRUE(SizeGripVisible(form));
        EXPECT_EQ(SizeGripLeft(form), W - TwipsToPixelsX(330));
        EXPECT_EQ(ProgressBarWidth(form), W - text - TwipsToPixelsX(405)) << widthTwips;
    }
    form->showMaximized();
    // The figures below hold for a maximized window only, so the test stops if the platform did
    // not maximize it.
    ASSERT_EQ(ShownState(form), Qt::WindowMaximized);
    const int W = OuterWidth(form);
    EXPECT_FALSE(SizeGripVisible(form));
    EXPECT_EQ(SizeGripLeft(form), W - TwipsToPixelsX(330));
    // Without a visible size grip only 150 twips are kept free instead of 405, which makes the bar
    // 255 twips wider. The grip's left edge still follows the same rule although it is hidden.
    EXPECT_EQ(ProgressBarWidth(form), W - text - TwipsToPixelsX(150));
    form->showNormal();
    EXPECT_TRUE(SizeGripVisible(form));
}

// The progress bar shows while an extraction or an export runs; before
// and after, the status text has its room and a long closing text is read
// whole.
TEST_F(MainWindowFixture, StatusTextTakesTheProgressBarsRoomWhenNothingRuns) {
    form->showNormal();
    // Wide enough for the long closing text of the export to fit, which the empty tool tip near
    // the end relies on.
    form->resize(TwipsToPixelsX(20000), form->height());
    QApplication::processEvents();
    const int text = TwipsToPixelsX(4125), barLeft = TwipsToPixelsX(4155);
    // The layout as it was at the moment a status text was set. Press returns when the work is
    // over and the bar is hidden again, so the working layout cannot be read afterwards.
    struct Seen {
        bool progressShown;
        int statusRoom;
        QRect bar;
    };
    std::map<QString, Seen> seen;
    // The slot runs inside the signal, while the extraction or export is still under way, and
    // files the layout under its status text. A text set twice keeps the later layout.
    QObject::connect(Strip(form), &StatusBar::textSet, form.data(), [&](const QString& t) {
        seen[t] = {!form->progressBar()->isHidden(), StatusRoom(form), form->progressBar()->geometry()};
    });
    // As far as the progress bar would reach.
    auto idle = [&] {
        EXPECT_TRUE(form->progressBar()->isHidden());
        EXPECT_EQ(StatusRoom(form), barLeft + OuterWidth(form) - text - TwipsToPixelsX(405));
    };
    idle();
    // The text has its designed room, the bar the rest up to the size grip.
    auto working = [&](const QString& status) {
        // Checked before the lookup, because operator[] would quietly add an empty entry for a
        // text that never appeared. A failing ASSERT leaves only this lambda, not the whole test.
        ASSERT_EQ(seen.count(status), 1u) << status.toStdString();
        const Seen& s = seen[status];
        EXPECT_TRUE(s.progressShown);
        EXPECT_EQ(s.statusRoom, text);
        EXPECT_EQ(s.bar, QRect(barLeft, TwipsToPixelsY(30), OuterWidth(form) - text - TwipsToPixelsX(405),
                               TwipsToPixelsY(240)));
    };

    seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 3)};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(StatusText(form), "3 image(s) extracted from database.");
    // A text from the middle of the run, when the bar must be showing. The window keeps its width
    // throughout, so the recorded layout can be compared with the present outer width.
    working("Extracting image 2 from database.");
    EXPECT_EQ(OpenSetText(form), "Set 1 of 1");
    idle();

    // The long folder name makes a closing text that needs more than the 4125 twips it would have
    // beside the progress bar.
    const QString folder = Path("exports/the pictures of every sketch, kept for later");
    QDir().mkpath(folder);
    seam.folderAnswers = {folder};
    Press(form, "actionExportAllSketches");
    const QString done = "3 sketch(es) exported to " + folder + ".";
    ASSERT_EQ(StatusText(form), done);
    working("Exporting sketch 3 of 3.");
    idle();
    QApplication::processEvents();
    EXPECT_EQ(Strip(form)->toolTipText(), "") << "the text is cut";

    // Maximised, up to where the wider bar would end.
    form->showMaximized();
    ASSERT_EQ(ShownState(form), Qt::WindowMaximized);
    EXPECT_EQ(StatusRoom(form), barLeft + OuterWidth(form) - text - TwipsToPixelsX(150));
    form->showNormal();
}

TEST_F(MainWindowFixture, WindowTooNarrowForTheProgressBarKeepsItsWidth) {
    form->showNormal();
    form->resize(TwipsToPixelsX(7920), form->height());
    // The twips that are never the bar's: 4125 for the text and 405 at the right end, 4530
    // together.
    const int rest = TwipsToPixelsX(4125) + TwipsToPixelsX(405);
    const int before = ProgressBarWidth(form);
    ASSERT_EQ(before, OuterWidth(form) - rest);
    form->resize(TwipsToPixelsX(4200), form->height());
    // Makes sure the window really became that narrow and was not held wider by a minimum size. At
    // 4200 twips the rule would give 4200 - 4530 = -330, which is no width, so the bar must keep
    // the one it had.
    ASSERT_LT(OuterWidth(form) - rest, 0);
    EXPECT_EQ(ProgressBarWidth(form), before);
    EXPECT_TRUE(seam.messages.empty());
    // Wide enough again: the rule applies again.
    form->resize(TwipsToPixelsX(9000), form->height());
    // The kept width must not stick: at an outer width of 9000 twips the bar gets 9000 - 4530 =
    // 4470.
    EXPECT_EQ(ProgressBarWidth(form), OuterWidth(form) - rest);
}
