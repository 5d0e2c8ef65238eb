// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls and their placement, the start state, the
// toolbar and the menus, the Database commands that stop before an
// extraction, Exit, and the resize rule of the bottom strip.
#include "mainwindow/main_window_fixture.h"

#include "platform/settings.h"
#include "platform/twips.h"
#include "resources/pictures.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

namespace {

// A handler call as RecordingChild records it: "Image 4".
QString Call(const char* menu, int Index) { return QString(menu) + " " + QString::number(Index); }

// A child form that records what the toolbar calls on it.
class RecordingChild : public MdiChildForm {
public:
    explicit RecordingChild(MdiFrame* frame) : MdiChildForm(frame) {}
    void mnuImageItem_Click(int Index) override { calls << Call("Image", Index); }
    void mnuToolsItem_Click(int Index) override { calls << Call("Tools", Index); }
    void mnuWindowItem_Click(int Index) override { calls << Call("Window", Index); }
    QStringList calls;
};

}  // namespace

TEST_F(MainWindowFixture, ControlsHaveTheirDesignedPlacement) {
    {
        // As designed, before the load restores a placement.
        MainWindow designed;
        EXPECT_EQ(designed.windowTitle(), "Skribbon");
        EXPECT_FALSE(designed.windowIcon().isNull());
        EXPECT_EQ(designed.Left(), 3675);
        EXPECT_EQ(designed.Top(), 1680);
        EXPECT_EQ(designed.Width(), 7920);
        EXPECT_EQ(designed.Height(), 4215);
    }
    EXPECT_EQ(PixelsToTwipsY(form->Toolbar->height()), 510);
    EXPECT_EQ(PixelsToTwipsY(form->BoxBottom->height()), 270);
    EXPECT_EQ(form->BoxBottom->width(), form->width());
    EXPECT_EQ(form->BoxBottom->mapTo(form, QPoint(0, form->BoxBottom->height())).y(), form->height());
    // Nothing runs: the status text has the progress bar's room as well.
    EXPECT_EQ(form->StatusBar->geometry(),
              QRect(0, 0, TwipsToPixelsX(form->Width() - 375), TwipsToPixelsY(270)));
    EXPECT_TRUE(form->ProgressBar->isHidden());
    EXPECT_EQ(ProgressBarLeft(form), 4155);
    EXPECT_EQ(PixelsToTwipsY(form->ProgressBar->y()), 30);
    EXPECT_EQ(PixelsToTwipsY(form->ProgressBar->height()), 240);
    EXPECT_EQ(PixelsToTwipsY(form->WindowEdge->y()), 60);
    EXPECT_EQ(form->WindowEdge->size(), QSize(TwipsToPixelsX(210), TwipsToPixelsY(210)));
    // The inner area lies between the toolbar and the bottom strip.
    EXPECT_GT(form->ScaleWidth(), 0);
    EXPECT_EQ(form->ScaleHeight(),
              PixelsToTwipsY(form->BoxBottom->y() - form->mdiArea()->y()) -
                  PixelsToTwipsY(form->mdiArea()->height() - form->mdiArea()->viewport()->height()));
}

// The window icon is drawn at the size it is asked for, the five sizes it
// offers among them, and the disabled look is the style's.
TEST_F(MainWindowFixture, WindowIconIsDrawnAtEachSizeAskedFor) {
    const QIcon icon = SkribbonIcon();
    EXPECT_EQ(icon.availableSizes(),
              (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    auto inked = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
        return n;
    };
    for (const int size : {16, 20, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // A picture, not an empty square nor a filled one.
        EXPECT_GT(inked(image), size * size / 8);
        EXPECT_LT(inked(image), size * size);
    }
    EXPECT_NE(icon.pixmap(32, 32, QIcon::Disabled).toImage(), icon.pixmap(32, 32).toImage());
}

TEST_F(MainWindowFixture, StartsWithoutDatabase) {
    EXPECT_EQ(StatusText(form), "Please choose a Diddle or DiddleBug database.");
    EXPECT_FALSE(form->mnuData->ItemEnabled(DataItem::View));
    EXPECT_TRUE(form->mnuData->ItemEnabled(DataItem::Open));
    EXPECT_TRUE(form->mnuData->ItemEnabled(DataItem::Exit));
    EXPECT_FALSE(form->mnuTools->Visible());
    EXPECT_TRUE(form->mnuHelp->Visible());
    EXPECT_TRUE(form->ButtonEnabled("DataExit"));
    EXPECT_TRUE(form->ButtonEnabled("DataOpen"));
    for (const QString& key : kAllButDataExit) {
        if (key == "DataOpen") continue;
        EXPECT_FALSE(form->ButtonEnabled(key)) << key.toStdString();
    }
    // The work directory is the user's alone.
    const QFile::Permissions perms = QFile::permissions(session().workDir());
    EXPECT_EQ(perms & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(perms & 0x00FF, 0);
    EXPECT_TRUE(seam.messages.empty());
}

TEST(MainWindowLoad, AWorkDirThatCannotBeUsedIsToldOnce) {
    TestSeam seam;
    SeamGuard guard(&seam);
    QTemporaryDir tmp;
    Session start;
    start.setWorkDir(tmp.path() + "/~skribbon");
    QFile f(start.workDir());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ShowMainWindow(start);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_FALSE(seam.messages[0].prompt.isEmpty());
    EXPECT_TRUE(TheMainWindow()->isVisible());
    delete TheMainWindow();
}

TEST_F(MainWindowFixture, TheOneMainWindowStartsOverOnceDestroyed) {
    EXPECT_EQ(TheMainWindow(), form);
    ShowMainWindow(start);  // the load runs once
    EXPECT_EQ(TheMainWindow(), form);
    const QString workDir = session().workDir();
    ASSERT_FALSE(workDir.isEmpty());
    delete form;
    MainWindow* fresh = TheMainWindow();
    EXPECT_NE(fresh, nullptr);
    form = fresh;
    // Not loaded yet: the next show runs the load again, which makes the
    // work directory.
    ASSERT_TRUE(QDir(workDir).removeRecursively());
    ShowMainWindow(start);
    EXPECT_TRUE(QFileInfo(workDir).isDir()) << "the load did not run again";
}

TEST_F(MainWindowFixture, ToolbarHasSixteenButtonsInGroups) {
    const QStringList keys = {"DataExit",  "DataOpen",   "DataView",    "ImgView",
                              "ImgOpen",   "ImgPrint",   "ImgSaveAs",   "ToolsLoad",
                              "ToolsZoomIn", "ToolsZoomOut", "ToolsPrevSet", "ToolsNextSet",
                              "WindCasc",  "WindTile",   "WindIcon",    "WindCloseAll"};
    const QStringList tips = {"Exit Skribbon [Ctrl+E]", "Open Database [Ctrl+O]",
                              "View Database [Ctrl+V]", "View Image [F2]",
                              "Open Image [F3]",        "Print Image [Ctrl+P]",
                              "Save Image As... [F12]", "Load Single Image [F4]",
                              "Zoom In [F5]",           "Zoom Out [F6]",
                              "Previous Images [F7]",   "Next Images [F8]",
                              "Cascade Windows",        "Tile Windows",
                              "Arrange Icons",          "Close All Windows"};
    ASSERT_EQ(ToolbarKeys(form->Toolbar), keys);
    // The bar itself, separators included: "|" marks one.
    QStringList shown;
    for (QAction* a : form->Toolbar->actions()) shown << (a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(shown.join(" "),
              "DataExit | DataOpen DataView | ImgView ImgOpen | ImgPrint | ImgSaveAs | ToolsLoad | "
              "ToolsZoomIn ToolsZoomOut | ToolsPrevSet ToolsNextSet | WindCasc WindTile WindIcon "
              "WindCloseAll");
    QList<QImage> pictures;
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(form->Toolbar->ToolTipText(keys[i]), tips[i]);
        const QIcon icon = form->Toolbar->Button(keys[i])->icon();
        ASSERT_FALSE(icon.isNull()) << keys[i].toStdString();
        pictures << icon.pixmap(24, 24).toImage();
    }
    // Sixteen different pictures, none of them blank.
    for (int i = 0; i < pictures.size(); ++i) {
        int inked = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) inked += qAlpha(pictures[i].pixel(x, y)) > 0;
        EXPECT_GT(inked, 60) << keys[i].toStdString();
        for (int j = 0; j < i; ++j) EXPECT_NE(pictures[i], pictures[j]) << keys[i].toStdString();
    }
}

TEST_F(MainWindowFixture, MenusHaveTheirItemsCaptionsAndShortcuts) {
    MainWindow designed;  // the recent captions as designed, before the load
    MainWindow* f = &designed;
    struct Item {
        Menu* menu;
        int index;
        const char* caption;
        const char* shortcut;
    };
    const std::vector<Item> items = {
        {f->mnuData, DataItem::Open, "&Open", "Ctrl+O"},
        {f->mnuData, DataItem::View, "&View", "Ctrl+V"},
        {f->mnuData, DataItem::ExportAll, "&Export All Sketches...", "Ctrl+Shift+S"},
        {f->mnuData, DataItem::Properties, "&Properties...", ""},
        {f->mnuData, DataLine::BeforeRecent, "-", ""},
        {f->mnuData, RecentItem(1), "Recent Database 1", ""},
        {f->mnuData, RecentItem(2), "Recent Database 2", ""},
        {f->mnuData, RecentItem(3), "Recent Database 3", ""},
        {f->mnuData, RecentItem(4), "Recent Database 4", ""},
        {f->mnuData, RecentItem(5), "Recent Database 5", ""},
        {f->mnuData, DataLine::BeforeExit, "-", ""},
        {f->mnuData, DataItem::Exit, "&Exit", "Ctrl+E"},
        {f->mnuTools, ToolsItem::PreviousImages, "&Previous Images", "F7"},
        {f->mnuTools, ToolsItem::NextImages, "&Next Images", "F8"},
        {f->mnuTools, ToolsItem::FirstImages, "&First Images", "Home"},
        {f->mnuTools, ToolsItem::LastImages, "L&ast Images", "End"},
        {f->mnuTools, ToolsLine::BeforeFind, "-", ""},
        {f->mnuTools, ToolsItem::FindSketch, "Fin&d Sketch...", "Ctrl+F"},
        {f->mnuTools, ToolsItem::FindNext, "Find Ne&xt", "Ctrl+G"},
        {f->mnuTools, ToolsItem::FindPrevious, "Find Pre&vious", "Ctrl+Shift+G"},
        {f->mnuTools, ToolsItem::GoToSketch, "&Go to Sketch...", "Ctrl+L"},
        {f->mnuWindow, WindowItem::FullScreen, "&Full Screen", "F11"},
        {f->mnuHelp, HelpItem::Documentation, "&Documentation", "F1"},
        {f->mnuHelp, HelpLine::BeforeAbout, "-", ""},
        {f->mnuHelp, HelpItem::About, "&About Skribbon...", ""},
    };
    std::map<Menu*, std::vector<int>> indices;
    for (const Item& it : items) {
        indices[it.menu].push_back(it.index);
        EXPECT_EQ(it.menu->ItemCaption(it.index), it.caption) << it.index;
        EXPECT_EQ(ItemShortcut(it.menu, it.index), QKeySequence(it.shortcut)) << it.index;
        EXPECT_EQ(it.menu->ItemIsSeparator(it.index), QString(it.caption) == "-") << it.index;
        // A separator is a bare line: the style would draw any text beside it.
        if (QString(it.caption) == "-") {
            EXPECT_TRUE(it.menu->Item(it.index)->text().isEmpty()) << it.index;
        }
    }
    for (const auto& [menu, list] : indices) EXPECT_EQ(ItemNumbers(menu), list) << menu->Name().toStdString();
    // Exit answers Ctrl+Q too, and its item says so.
    EXPECT_EQ(f->mnuData->Item(DataItem::Exit)->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+E"), QKeySequence("Ctrl+Q")}));
    EXPECT_EQ(f->mnuData->Item(DataItem::Exit)->text(), "&Exit\tCtrl+E; Ctrl+Q");

    QStringList bar;
    for (QAction* a : f->menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"&Database", "&Tools", "&Window", "&Help"}));
    EXPECT_TRUE(f->mnuTools->Visible());
    EXPECT_FALSE(form->mnuTools->Visible()) << "the load hides the Tools menu";
}

TEST_F(MainWindowFixture, ToolbarRoutesImageAndWindowButtonsToTheActiveChild) {
    auto* first = new RecordingChild(form);
    first->ShowChild();
    auto* active = new RecordingChild(form);
    active->ShowChild();
    const std::vector<std::pair<QString, QString>> routes = {
        {"ImgView", Call("Image", ImageItem::View)},
        {"ImgOpen", Call("Image", ImageItem::Open)},
        {"ImgPrint", Call("Image", ImageItem::Print)},
        {"ImgSaveAs", Call("Image", ImageItem::SaveAs)},
        {"ToolsLoad", Call("Tools", ToolsItem::LoadSingleImage)},
        {"ToolsZoomIn", Call("Tools", ToolsItem::ZoomIn)},
        {"ToolsZoomOut", Call("Tools", ToolsItem::ZoomOut)},
        {"WindCasc", Call("Window", WindowItem::Cascade)},
        {"WindTile", Call("Window", WindowItem::Tile)},
        {"WindIcon", Call("Window", WindowItem::ArrangeIcons)},
        {"WindCloseAll", Call("Window", WindowItem::CloseAll)},
    };
    QStringList expected;
    for (const auto& [key, call] : routes) {
        form->Toolbar_ButtonClick(key);
        expected << call;
    }
    EXPECT_EQ(active->calls, expected);
    EXPECT_TRUE(first->calls.isEmpty());

    // A clicked button reports its key the same way.
    active->calls.clear();
    form->Toolbar->Button("ImgPrint")->setEnabled(true);
    form->Toolbar->Button("ImgPrint")->trigger();
    RunPostedCommands();
    EXPECT_EQ(active->calls, QStringList({Call("Image", ImageItem::Print)}));

    // The click runs from the event loop: a button that an earlier command
    // disabled meanwhile does nothing.
    active->calls.clear();
    form->Toolbar->Button("ImgPrint")->trigger();
    form->SetButtonEnabled("ImgPrint", false);
    RunPostedCommands();
    EXPECT_TRUE(active->calls.isEmpty());
}

TEST_F(MainWindowFixture, UnknownToolbarKeyDoesNothing) {
    auto* child = new RecordingChild(form);
    child->ShowChild();
    const Snapshot before = Snapshot::Of(form);
    for (const char* key : {"", "Nope", "dataopen", "mnuData"}) form->Toolbar_ButtonClick(key);
    EXPECT_TRUE(child->calls.isEmpty());
    EXPECT_TRUE(seam.dialogs.empty());
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowFixture, OpenButtonAsksForADatabase) {
    form->Toolbar_ButtonClick("DataOpen");
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_FALSE(seam.dialogs[0].save);
}

TEST_F(MainWindowFixture, CancelledOpenChangesNothing) {
    session().setDatabase(Path("kept/diddledb.pdb"));
    const Snapshot before = Snapshot::Of(form);
    form->mnuDataItem_Click(DataItem::Open);  // no answer: cancelled
    EXPECT_EQ(seam.dialogs.size(), 1u);
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(MainWindowFixture, RecentEntryExtractsItsDatabase) {
    const QString path = Database("Palm/DiddleBugDB.pdb", 2);
    Settings().setText("RecDiddleBase_02", path);
    form->LoadRecentList();
    form->mnuDataItem_Click(RecentItem(2));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(session().database(), path);
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
}

TEST_F(MainWindowFixture, RecentEntryWhoseFileIsGoneIsToldAndKept) {
    session().setDatabase(Path("kept/diddledb.pdb"));
    QDir().mkpath(Path("folder/diddledb.pdb"));  // a directory is no database
    const QString gone = Path("gone/diddlebugdb.pdb"), folder = Path("folder/diddledb.pdb");
    for (const auto& [path, message] :
         {std::pair{gone, "The database:\n\"" + gone + "\"\ndoes not exist anymore."},
          std::pair{folder, "The file:\n\"" + folder + "\"\nis not a Diddle or DiddleBug database."}}) {
        Settings().setText("RecDiddleBase_05", path);
        form->LoadRecentList();
        const Snapshot before = Snapshot::Of(form);
        seam.messages.clear();
        form->mnuDataItem_Click(RecentItem(5));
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
    // Numbers no item has, the separator lines, and Export All with its
    // folder question unanswered.
    for (int i : {DataItem::Open - 1, DataItem::ExportAll, DataLine::BeforeRecent,
                  DataItem::LastRecent + 1, DataLine::BeforeExit, DataItem::Exit + 1})
        form->mnuDataItem_Click(i);
    form->mnuHelpItem_Click(HelpLine::BeforeAbout);
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_TRUE(seam.dialogs.empty() && seam.messages.empty() && seam.starts.empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindowFixture, ExitClosesTheMainWindowFromMenuAndToolbar) {
    for (const char* how : {"menu", "toolbar"}) {
        QPointer<MainWindow> f = form;
        if (QString(how) == "menu") form->mnuDataItem_Click(DataItem::Exit);
        else form->Toolbar_ButtonClick("DataExit");
        EXPECT_FALSE(f && f->isVisible()) << how;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull()) << how;
        ShowMainWindow(start);
        form = TheMainWindow();
    }
}

TEST_F(MainWindowFixture, ExitWorksInTheFailureState) {
    session().setDatabase(Path("gone/diddledb.pdb"));
    form->ExtractDatabase();
    ExpectFailureState();
    QPointer<MainWindow> f = form;
    form->mnuDataItem_Click(DataItem::Exit);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    form = TheMainWindow();
}

TEST_F(MainWindowFixture, ResizeRuleForNormalAndMaximizedWindows) {
    form->showNormal();
    for (int widthTwips : {7920, 12000, 6000}) {
        form->resize(TwipsToPixelsX(widthTwips), form->height());
        const int W = form->Width();
        EXPECT_TRUE(WindowEdgeVisible(form));
        EXPECT_EQ(WindowEdgeLeft(form), W - 330);
        EXPECT_EQ(ProgressBarWidth(form), W - 4125 - 405) << widthTwips;
    }
    form->showMaximized();
    ASSERT_EQ(form->WindowState(), Qt::WindowMaximized);
    const int W = form->Width();
    EXPECT_FALSE(WindowEdgeVisible(form));
    EXPECT_EQ(WindowEdgeLeft(form), W - 330);
    EXPECT_EQ(ProgressBarWidth(form), W - 4125 - 150);
    form->showNormal();
    EXPECT_TRUE(WindowEdgeVisible(form));
}

// The progress bar shows while an extraction or an export runs; before
// and after, the status text has its room and a long closing text is read
// whole.
TEST_F(MainWindowFixture, StatusTextTakesTheProgressBarsRoomWhenNothingRuns) {
    form->showNormal();
    form->resize(TwipsToPixelsX(20000), form->height());
    QApplication::processEvents();
    struct Seen {
        bool progressShown;
        int statusWidth;
    };
    std::map<QString, Seen> seen;
    QObject::connect(form->StatusBar, &SimpleStatusBar::SimpleTextSet, form.data(), [&](const QString& t) {
        seen[t] = {!form->ProgressBar->isHidden(), PixelsToTwipsX(form->StatusBar->width())};
    });
    auto idle = [&] {
        EXPECT_TRUE(form->ProgressBar->isHidden());
        EXPECT_EQ(PixelsToTwipsX(form->StatusBar->width()), PixelsToTwipsX(TwipsToPixelsX(form->Width() - 375)));
    };
    idle();

    seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 3)};
    form->mnuDataItem_Click(DataItem::Open);
    ASSERT_EQ(StatusText(form), "3 image(s) extracted from database.");
    ASSERT_EQ(seen.count("Extracting image 2 from database."), 1u);
    EXPECT_TRUE(seen["Extracting image 2 from database."].progressShown);
    EXPECT_EQ(seen["Extracting image 2 from database."].statusWidth, 4125);
    idle();

    const QString folder = Path("exports/the pictures of every sketch, kept for later");
    QDir().mkpath(folder);
    seam.folderAnswers = {folder};
    form->mnuDataItem_Click(DataItem::ExportAll);
    const QString done = "3 sketch(es) exported to " + folder + ".";
    ASSERT_EQ(StatusText(form), done);
    ASSERT_EQ(seen.count("Exporting sketch 3 of 3."), 1u);
    EXPECT_TRUE(seen["Exporting sketch 3 of 3."].progressShown);
    EXPECT_EQ(seen["Exporting sketch 3 of 3."].statusWidth, 4125);
    idle();
    QApplication::processEvents();
    EXPECT_EQ(form->StatusBar->ToolTipText(), "") << "the text is cut";

    // Maximised, up to where the wider bar would end.
    form->showMaximized();
    ASSERT_EQ(form->WindowState(), Qt::WindowMaximized);
    EXPECT_EQ(PixelsToTwipsX(form->StatusBar->width()), PixelsToTwipsX(TwipsToPixelsX(form->Width() - 120)));
    form->showNormal();
}

TEST_F(MainWindowFixture, WindowTooNarrowForTheProgressBarKeepsItsWidth) {
    form->showNormal();
    form->resize(TwipsToPixelsX(7920), form->height());
    const int before = ProgressBarWidth(form);
    ASSERT_EQ(before, form->Width() - 4530);
    form->resize(TwipsToPixelsX(4200), form->height());
    ASSERT_LT(form->Width() - 4530, 0);
    EXPECT_EQ(ProgressBarWidth(form), before);
    EXPECT_TRUE(seam.messages.empty());
    // Wide enough again: the rule applies again.
    form->resize(TwipsToPixelsX(9000), form->height());
    EXPECT_EQ(ProgressBarWidth(form), form->Width() - 4530);
}
