// SPDX-License-Identifier: GPL-3.0-or-later
// The image window: its menus, what it copies from the main window, its
// size and zoom, Load Single Image, and the mouse on the picture.
#include "gallery_fixture.h"
#include "support/shown_text.h"

#include "gallery/gallery.h"
#include "platform/settings.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <QPointer>

#include <cmath>
#include <map>

namespace {

struct DesignedItem {
    const char* name;     // the action's, "-" for a line
    const char* caption;  // nullptr: the recent list's
    const char* shortcut;
};
struct DesignedMenu {
    MenuKind kind;
    const char* caption;
    std::vector<DesignedItem> items;
};

const std::vector<DesignedMenu> kMenus = {
    {MenuKind::Data, "&Database",
     {{"actionOpenDatabase", "&Open", "Ctrl+O"}, {"actionViewDatabase", "&View", "Ctrl+V"},
      {"actionExportAllSketches", "&Export All Sketches...", "Ctrl+Shift+S"},
      {"actionShowProperties", "&Properties...", ""},
      {"-", "", ""}, {"actionOpenRecent1", nullptr, ""},
      {"actionOpenRecent2", nullptr, ""}, {"actionOpenRecent3", nullptr, ""}, {"actionOpenRecent4", nullptr, ""},
      {"actionOpenRecent5", nullptr, ""},
      {"-", "", ""}, {"actionExit", "&Exit", "Ctrl+E"}}},
    {MenuKind::Image, "&Image",
     {{"actionViewImage", "&View", "F2"}, {"actionOpenImage", "&Open", "F3"},
      {"-", "", ""}, {"actionPrintImage", "&Print", "Ctrl+P"},
      {"-", "", ""}, {"actionSaveImageAs", "&Save As...", "F12"},
      {"actionCopyImage", "&Copy", "Ctrl+C"}, {"actionSketchDetails", "&Details...", "Ctrl+I"}}},
    {MenuKind::Tools, "&Tools",
     {{"actionLoadSingleImage", "&Load Single Image", "F4"}, {"-", "", ""},
      {"actionZoomIn", "Zoom &In", "F5"}, {"actionZoomOut", "Zoom &Out", "F6"},
      {"-", "", ""}, {"actionPreviousSet", "&Previous Images", "F7"},
      {"actionNextSet", "&Next Images", "F8"}, {"actionFirstSet", "&First Images", "Home"},
      {"actionLastSet", "L&ast Images", "End"}, {"-", "", ""},
      {"actionFindSketch", "Fin&d Sketch...", "Ctrl+F"}, {"actionFindNext", "Find Ne&xt", "Ctrl+G"},
      {"actionFindPrevious", "Find Pre&vious", "Ctrl+Shift+G"},
      {"actionGoToSketch", "&Go to Sketch...", "Ctrl+L"}}},
    {MenuKind::Window, "&Window",
     {{"actionCascade", "&Cascade", ""}, {"actionTile", "&Tile", ""},
      {"actionArrangeIcons", "Arrange &Icons", ""}, {"actionCloseAll", "Close &All", ""},
      {"-", "", ""}, {"actionToggleFullScreen", "&Full Screen", "F11"}}},
    {MenuKind::Help, "&Help",
     {{"actionShowDocumentation", "&Documentation", "F1"}, {"-", "", ""},
      {"actionShowAbout", "&About Skribbon...", ""}}},
};

class ImageWindowTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        SetInnerSize(7700, 5700);
    }

    // Writes a picture file of the given size in pixels.
    QString WritePicture(const QString& relPath, int width, int height) {
        QImage image(width, height, QImage::Format_Mono);
        image.fill(0);
        for (int i = 0; i < std::min(width, height); ++i) image.setPixel(i, i, 1);
        QDir().mkpath(QFileInfo(Path(relPath)).path());
        EXPECT_TRUE(image.save(Path(relPath), "BMP"));
        return Path(relPath);
    }

    // Load Single Image from `from`, answering the dialog with `path`.
    ImageWindow* LoadSingle(ImageWindow* from, const QString& path) {
        const size_t before = Images().size();
        seam.dialogAnswers.push_back(path);
        Press(from, "actionLoadSingleImage");
        if (Images().size() != before + 1) return nullptr;
        return Images().back();
    }
};

TEST_F(ImageWindowTest, MenusCarryEveryItemCaptionAndShortcut) {
    Extract(1);
    ImageWindow* f = Images().front();
    // While it is active the bar shows its menus.
    QStringList bar;
    for (const DesignedMenu& designed : kMenus) bar << designed.caption;
    MakeActive(f);
    EXPECT_EQ(MenusInBar(form), bar);
    for (const DesignedMenu& designed : kMenus) {
        QMenu* menu = MenuOf(f, designed.kind);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), designed.caption);
        EXPECT_TRUE(menu->menuAction()->isVisible() && menu->menuAction()->isEnabled()) << designed.caption;
        QStringList names;
        for (const DesignedItem& item : designed.items) {
            names << item.name;
            if (QString(item.name) == "-") continue;
            if (item.caption) {
                EXPECT_EQ(Caption(f, item.name), item.caption) << item.name;
            }
            EXPECT_EQ(Action(f, item.name)->shortcut(), QKeySequence(item.shortcut)) << item.name;
            // The set items follow the set state; one image has no other set.
            // The recent list is empty but for this database.
            const QString name = item.name;
            const bool off = name.endsWith("Set") || (name.startsWith("actionOpenRecent") && name != "actionOpenRecent1");
            EXPECT_EQ(On(f, item.name), !off) << item.name;
        }
        EXPECT_EQ(ItemNames(menu), names) << designed.caption;
    }
    EXPECT_EQ(WindowListCaptions(form), QStringList{"&1 Image 1/1"});
}

// The recent entries are the main window's: a database listed while an
// image window is open shows in its Database menu at once.
TEST_F(ImageWindowTest, ShowsTheRecentListAsItStands) {
    Settings().setText("RecDiddleBase_01", "/data/a/diddlebugdb.pdb");
    Settings().setText("RecDiddleBase_02", "/data/b/diddledb.pdb");
    form->LoadRecentList();
    Extract(2);
    ImageWindow* f = Images().front();
    EXPECT_EQ(Caption(f, RecentAction(3)), "&3 /data/b/diddledb.pdb");
    EXPECT_FALSE(Shown(f, RecentAction(4)));
    session().setDatabase("/elsewhere/diddlebugdb.pdb");
    form->UpdateRecentList();
    EXPECT_EQ(Caption(f, RecentAction(1)), "&1 /elsewhere/diddlebugdb.pdb");
    EXPECT_TRUE(Shown(f, RecentAction(4)));
    EXPECT_TRUE(On(f, RecentAction(4)));
}

TEST_F(ImageWindowTest, HidesEmptyRecentEntriesOnly) {
    Extract(1);
    // Slot 3 as stored: only an empty one hides.
    const std::vector<std::pair<QString, bool>> cases = {
        {"", false}, {" ", true}, {"/x/diddledb.pdb", true}, {"&", true}};
    for (const auto& [path, visible] : cases) {
        Settings().setText("RecDiddleBase_03", path);
        form->LoadRecentList();
        auto* f = new ImageWindow(*form->Gallery());
        f->showInArea();
        EXPECT_EQ(Caption(f, RecentAction(3)), "&3 " + path);
        EXPECT_EQ(Shown(f, RecentAction(3)), visible) << path.toStdString();
        f->close();
    }
}

TEST_F(ImageWindowTest, RunsTheMainWindowsDatabaseCommands) {
    Extract(1);
    ImageWindow* f = Images().front();
    for (QAction* a : MenuOf(f, MenuKind::Data)->actions())
        if (a->isSeparator()) a->trigger();
    EXPECT_TRUE(seam.dialogs.empty()) << "separators do nothing";
    Press(f, "actionOpenDatabase");  // the main window's database dialog, cancelled
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_FALSE(seam.dialogs[0].save);
    EXPECT_TRUE(seam.dialogs[0].filters.value(0).startsWith("Palm databases (*.pdb)"));
    EXPECT_EQ(Images().size(), 1u);
}

// Zoom steps until one does nothing; the widths before each step.
struct ZoomRun {
    int steps = 0;
    std::vector<int> widths;
};

ZoomRun ZoomUntilStuck(ImageWindow* f, const char* zoom) {
    ZoomRun run;
    for (int i = 0; i < 20; ++i) {
        const int before = f->view()->width();
        run.widths.push_back(before);
        Press(f, zoom);
        if (f->view()->width() == before) break;
        ++run.steps;
        // The frame a zoomed window keeps around its picture: 90 x 375 twips.
        EXPECT_NEAR(f->width(), f->view()->width() + TwipsToPixelsX(90), 1);
        EXPECT_NEAR(f->height(), f->view()->height() + TwipsToPixelsY(375), 1);
    }
    return run;
}

class Zoom : public ImageWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(Zoom, StopsAtTheLimits) {
    // Pictures whose image control starts at 160 (the picture plus its
    // border) and at 162 pixels wide, the whole image area (2430 twips).
    Extract(1);
    ImageWindow* sketch = LoadSingle(Images().front(), WritePicture("pics/p.bmp", GetParam(), GetParam()));
    ASSERT_NE(sketch, nullptr);
    const int start = sketch->view()->width();
    EXPECT_EQ(start, GetParam() + 2);
    EXPECT_FALSE(sketch->view()->Stretch());
    EXPECT_EQ(sketch->size(), QSize(TwipsToPixelsX(2550), TwipsToPixelsY(2835))) << "one grid cell whatever the picture";

    // The zoom stops past 12000 twips and below 1200.
    const int widest = TwipsToPixelsX(12000), narrowest = TwipsToPixelsX(1200);
    const ZoomRun in = ZoomUntilStuck(sketch, "actionZoomIn");
    EXPECT_EQ(in.steps, 9);
    EXPECT_TRUE(sketch->view()->Stretch());
    EXPECT_NEAR(in.widths[8], start * std::pow(1.2, 8), 1);
    EXPECT_LE(in.widths[8], widest);
    EXPECT_GT(in.widths[9], widest);
    EXPECT_NEAR(in.widths[9], start * std::pow(1.2, 9), 1);
    EXPECT_EQ(sketch->view()->height(), sketch->view()->width());

    for (int i = 0; i < 9; ++i) Press(sketch, "actionZoomOut");
    EXPECT_EQ(sketch->view()->width(), start) << "back to the size before: the steps do not add up rounding";

    const ZoomRun out = ZoomUntilStuck(sketch, "actionZoomOut");
    EXPECT_EQ(out.steps, 4);
    EXPECT_GE(out.widths[3], narrowest);
    EXPECT_LT(out.widths[4], narrowest);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Zoom, ::testing::Values(158, 160));

TEST_F(ImageWindowTest, ZoomDoesNothingUnlessTheWindowIsNormal) {
    Extract(2);
    ImageWindow* f = Images().front();
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        f->setWindowState(state);
        const int width = f->view()->width();
        Press(f, "actionZoomIn");
        Press(f, "actionZoomOut");
        EXPECT_EQ(f->view()->width(), width) << state;
        EXPECT_FALSE(f->view()->Stretch()) << state;
    }
    f->setWindowState(Qt::WindowNoState);
    Press(f, "actionZoomIn");
    EXPECT_GT(f->view()->width(), TwipsToPixelsX(2430));
}

TEST_F(ImageWindowTest, LoadSingleImageOpensAnyBitmapCentred) {
    Extract(3);
    const QString picture = WritePicture("My Pictures/Sketch Of.BMP", 100, 60);
    ImageWindow* single = LoadSingle(Images().front(), picture);
    ASSERT_NE(single, nullptr);

    ASSERT_EQ(seam.dialogs.size(), 1u);
    const TestSeam::Dialog& request = seam.dialogs[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.folder, session().workDir());
    EXPECT_EQ(request.filters, QStringList{"Bitmaps (*.bmp) (*.bmp)"});
    EXPECT_TRUE(request.title.isEmpty());

    EXPECT_EQ(single->caption(), "Sketch Of.BMP") << "the name as it is stored";
    EXPECT_EQ(single->Picture().size(), QSize(100, 60));
    EXPECT_EQ(single->size(), ImageWindow::LoadedSize());
    const QSize room = form->mdiArea()->viewport()->size();
    EXPECT_NEAR(single->x(), room.width() / 2.0 - single->width() / 2.0, 1);
    EXPECT_NEAR(single->y(), room.height() / 2.0 - single->height() / 2.0, 1);
    EXPECT_TRUE(single->isVisible());
    EXPECT_EQ(form->activeImageWindow(), single);
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(ImageWindowTest, LoadSingleImageCancelledOpensNothing) {
    Extract(1);
    Press(Images().front(), "actionLoadSingleImage");  // no answer: cancelled
    EXPECT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(Images().size(), 1u);
}

TEST_F(ImageWindowTest, UnreadablePictureIsReportedAndLeavesNoWindow) {
    Extract(1);
    const QString broken = Path("broken.bmp");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM this is no bitmap");
    f.close();

    EXPECT_EQ(LoadSingle(Images().front(), broken), nullptr);
    EXPECT_EQ(Images().size(), 1u);
    EXPECT_EQ(form->mdiArea()->subWindowList().size(), 1) << "no hidden window either";
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(seam.messages[0].prompt.contains(broken));
    ExpectImageCommands(true);
}

TEST_F(ImageWindowTest, SingleImageTakesTheStateOfTheOpenSet) {
    Extract(14);  // first of three sets: Previous off, Next on
    ImageWindow* single = LoadSingle(Images().front(), session().workDir() + "/9.bmp");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->caption(), "9.bmp");
    EXPECT_FALSE(On(single, "actionPreviousSet"));
    EXPECT_TRUE(On(single, "actionNextSet"));
    Press(single, "actionPreviousSet");  // nothing to page back to
    RunPostedCommands();
    EXPECT_EQ(StatusText(form), "14 image(s) extracted from database.");
    EXPECT_EQ(Images().size(), 7u);
}

TEST_F(ImageWindowTest, RightButtonOpensTheImageMenuAndDoubleClickOpens) {
    Extract(1);
    ImageWindow* f = Images().front();
    QMenu* popup = MenuOf(f, MenuKind::Image);
    ASSERT_FALSE(popup->isVisible());

    QTest::mouseRelease(f->view(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(popup->isVisible());
    QTest::mouseRelease(f->view(), Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_FALSE(popup->isVisible());
    QTest::mouseRelease(f->view(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    EXPECT_TRUE(seam.shellCalls.empty());

    QTest::mouseDClick(f->view(), Qt::LeftButton, {}, QPoint(20, 20));
    RunPostedCommands();
    ASSERT_EQ(seam.shellCalls.size(), 1u);
    EXPECT_EQ(seam.shellCalls[0].verb, "Open");
}

// A double-click opens only where the window's Open is on.
TEST_F(ImageWindowTest, DoubleClickOpensNothingWhereOpenIsOff) {
    Extract(2);
    ImageWindow* damaged = Images()[0];
    damaged->ShowDamagedSketch(1);
    ImageWindow* failed = Images()[1];
    QTest::mouseDClick(damaged->view(), Qt::LeftButton, {}, QPoint(20, 20));
    emit form->Gallery()->imageLoadFailed(3);  // as a set that stops there leaves it
    QTest::mouseDClick(failed->view(), Qt::LeftButton, {}, QPoint(20, 20));
    RunPostedCommands();
    EXPECT_TRUE(seam.shellCalls.empty());
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp"})) << "no copy written for the shell";
}

}  // namespace

namespace {

TEST_F(ImageWindowTest, WindowMenuArrangesTheChildren) {
    SetInnerSize(7700, 5700);
    Extract(4);
    ImageWindow* f = Images().back();
    // One window zoomed: each keeps its own size.
    Press(Images()[1], "actionZoomIn");
    std::vector<QSize> sizes;
    for (ImageWindow* w : Images()) sizes.push_back(w->size());

    Press(f, "actionCascade");  // each one further down and right
    const QRect area = form->mdiArea()->viewport()->rect();
    for (size_t i = 0; i < Images().size(); ++i) {
        EXPECT_EQ(Images()[i]->size(), sizes[i]) << Images()[i]->caption().toStdString();
        if (i == 0) continue;
        EXPECT_GT(Images()[i]->y(), Images()[i - 1]->y());
        EXPECT_GT(Images()[i]->x(), Images()[i - 1]->x());
    }
    EXPECT_EQ(form->activeImageWindow(), f);
    EXPECT_EQ(form->mdiArea()->subWindowList(QMdiArea::StackingOrder).back(), f)
        << "the active window in front";
    EXPECT_TRUE(area.contains(f->geometry())) << "and whole";

    // Four do not fit side by side in three cells: the set's grid.
    Press(f, "actionTile");
    for (size_t i = 0; i < Images().size(); ++i) {
        EXPECT_EQ(Images()[i]->pos(),
                  QPoint(TwipsToPixelsX(2550) * static_cast<int>(i % 3), TwipsToPixelsY(2835) * static_cast<int>(i / 3)))
            << Images()[i]->caption().toStdString();
    }

    Images()[0]->showMinimized();
    Images()[1]->showMinimized();
    Press(f, "actionArrangeIcons");  // the icons line up along the bottom
    EXPECT_EQ(Images()[0]->y(), Images()[1]->y());
    EXPECT_GT(Images()[0]->y(), form->mdiArea()->viewport()->height() / 2);
    EXPECT_NE(Images()[0]->x(), Images()[1]->x());
}

}  // namespace

namespace {

// Each picture's tool tip is its sketch's name from the listing report
// and its category; a sketch without a name has none, an unfiled one
// shows its name alone. Captions stay as they are.
TEST_F(ImageWindowTest, ThePictureNamesItsSketch) {
    auto sketches = fixtures::PatternSketches(3);
    sketches[0].name = "Einkauf: Brot & K\xE4se \"frisch\"";  // Palm names are Windows-1252
    sketches[0].category = 1;
    sketches[1].name = "";
    sketches[1].category = 1;
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Erledigt <bald>"}, 0b10);
    const QString path = Path("db/diddlebugdb.pdb");
    QDir().mkpath(Path("db"));
    ASSERT_TRUE(fixtures::WriteFile(path.toStdString(), fixtures::MakeDiddleBugDB(sketches, false, info)));
    session().setDatabase(path);
    form->ExtractDatabase();
    ASSERT_EQ(Images().size(), 3u);
    EXPECT_EQ(Captions(), SetCaptions(1, 3, 3));
    EXPECT_EQ(ShownToolTip(Images()[0]->view()), QString::fromUtf8("Einkauf: Brot & K\xC3\xA4se \"frisch\" (Erledigt <bald>)"));
    EXPECT_EQ(ShownToolTip(Images()[1]->view()), QString());
    EXPECT_EQ(ShownToolTip(Images()[2]->view()), "Sketch 3");
}

// The thread is busy until the set is open: every window of it is painted
// before that, not left for the event loop (a long extraction or a burst of
// Next would show empty frames until it returns).
TEST_F(ImageWindowTest, EveryWindowOfASetIsPaintedBeforeTheSetIsOpen) {
    // From the second set to the third of four: the toolbar keeps its
    // states, so no repaint of it paints the windows along with it.
    Extract(24);
    ASSERT_EQ(form->Gallery()->setSize(), 6);
    form->Gallery()->ShowSketch(7);
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
        std::map<const QObject*, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints[watched];
            return false;
        }
    } counter;
    std::vector<QPointer<ImageView>> views;
    const QMetaObject::Connection watch =
        QObject::connect(form->Gallery(), &Gallery::imageWindowLoaded, [&](ImageWindow* w) {
            w->view()->installEventFilter(&counter);
            views.emplace_back(w->view());
        });
    form->Gallery()->ShowSketch(13);  // the third set, opened at once
    QObject::disconnect(watch);
    ASSERT_EQ(Captions(), SetCaptions(13, 18, 24));
    ASSERT_EQ(views.size(), 6u);
    for (const QPointer<ImageView>& v : views) {
        ASSERT_FALSE(v.isNull());
        EXPECT_GE(counter.paints[v.data()], 1) << "a window of the set was not painted";
    }
    for (const QPointer<ImageView>& v : views)
        if (v) v->removeEventFilter(&counter);
}

// A high-resolution sketch (320 x 320) shows whole, at half its size, in a
// window of the usual size: each 2 x 2 block becomes one pixel as dark as
// the block is black, so a line one pixel thin stays. The zoom goes on from
// that size; what the commands hand over is the picture at its own size.
TEST_F(ImageWindowTest, HighResolutionSketchShowsWholeAtHalfSize) {
    std::vector<fixtures::Sketch> sketches(3);
    for (int i = 0; i < 3; ++i) sketches[i] = {"", fixtures::PatternBitmap(i + 1, 320, 320)};
    session().setDatabase(WriteDatabase("db/diddlebugdb.pdb", fixtures::MakeDiddleBugDB(sketches, true)));
    SetInnerSize(7700, 5700);
    form->ExtractDatabase();
    ASSERT_EQ(Images().size(), 3u) << StatusText(form).toStdString();
    for (size_t i = 0; i < 3; ++i) {
        ImageWindow* f = Images()[i];
        EXPECT_EQ(f->Picture().size(), QSize(320, 320));
        EXPECT_EQ(f->size(), ImageWindow::LoadedSize());
        EXPECT_EQ(f->x(), ImageWindow::LoadedSize().width() * static_cast<int>(i));
        EXPECT_EQ(f->view()->rect().adjusted(1, 1, -1, -1).size(), QSize(160, 160));
    }

    ImageWindow* f = Images()[0];
    const QImage shown = f->view()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    const std::vector<uint8_t>& bits = sketches[0].bitmap;
    auto black = [&](int x, int y) { return (bits[static_cast<size_t>(y) * 40 + x / 8] >> (7 - x % 8)) & 1; };
    int wrong = 0, greys = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            const int count = black(2 * x, 2 * y) + black(2 * x + 1, 2 * y) + black(2 * x, 2 * y + 1) +
                              black(2 * x + 1, 2 * y + 1);
            const int grey = qGray(shown.pixel(x + 1, y + 1));
            const bool right = count == 0 ? grey > 240 : count == 4 ? grey < 16 : grey > 16 && grey < 240;
            wrong += !right;
            greys += count > 0 && count < 4;
        }
    EXPECT_EQ(wrong, 0) << "of 160 x 160 pixels";
    EXPECT_GT(greys, 100) << "the pattern has thin lines";

    // Zoom In goes on by 1.2 from the half size.
    const int before = f->view()->width();
    Press(f, "actionZoomIn");
    EXPECT_NEAR(f->view()->width(), before * 1.2, 1);
    EXPECT_NEAR(f->width(), f->view()->width() + TwipsToPixelsX(90), 1);

    // View hands over the picture at its own size.
    Press(f, "actionViewImage");
    ASSERT_EQ(seam.shellCalls.size(), 1u);
    const QImage handed(seam.shellCalls[0].file);
    EXPECT_EQ(handed.size(), QSize(320, 320));
    EXPECT_EQ(handed.convertToFormat(QImage::Format_Grayscale8), f->Picture().convertToFormat(QImage::Format_Grayscale8));
}

// Each window knows the number of the sketch it shows, whatever its digits
// (not read back from its caption), and Save As proposes "N.bmp" for an
// unnamed sketch of any number.
class ImageNumber : public ImageWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImageNumber, IsKeptAndProposedBySaveAs) {
    const int n = GetParam();
    std::vector<fixtures::Sketch> unnamed = {{"", fixtures::PatternBitmap(1)}};
    session().setDatabase(Database("db/diddlebugdb.pdb", unnamed));
    form->ExtractDatabase();
    ASSERT_EQ(form->session().imageCount(), 1);
    // The database as large as the number needs; its picture n is 1's.
    form->session().setImageCount(Gallery::kMaxImageNumber);
    if (n > 1) {
        ASSERT_TRUE(QFile::copy(session().workDir() + "/1.bmp", session().workDir() + "/" + QString::number(n) + ".bmp"));
    }
    form->mdiArea()->closeAllSubWindows();
    form->Gallery()->ShowImageSet(n, n);
    ASSERT_EQ(Captions(), SetCaptions(n, n, Gallery::kMaxImageNumber));
    ImageWindow* f = Images().front();
    EXPECT_EQ(f->ImageNumber(), n);
    Press(f, "actionSaveImageAs");  // cancelled
    ASSERT_EQ(seam.dialogs.size(), 1u);
    EXPECT_EQ(seam.dialogs[0].proposedName, QString::number(n) + ".bmp");
}

INSTANTIATE_TEST_SUITE_P(Numbers, ImageNumber,
                         ::testing::Values(1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 32767));

TEST_F(ImageWindowTest, APictureLoadedAloneHasNoImageNumber) {
    Extract(1);
    seam.dialogAnswers = {session().workDir() + "/1.bmp"};
    Press(Images().front(), "actionLoadSingleImage");
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_EQ(Images().front()->ImageNumber(), 1);
    EXPECT_EQ(Images().back()->ImageNumber(), 0);
}

}  // namespace
