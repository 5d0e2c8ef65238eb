// SPDX-License-Identifier: GPL-3.0-or-later
// Paging through the sets with Previous and Next from every place they are
// offered, presses that come faster than sets open, the set state each set
// leaves, a damaged sketch's placeholder, and the failure when the work
// directory is lost.
#include "gallery_fixture.h"
#include "support/shown_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace {

class Paging : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        SetInnerSize(7700, 5700);  // 3 x 2 cells
    }
};

TEST_F(Paging, FourteenImagesInSetsOfSix) {
    Extract(14);
    ASSERT_EQ(form->Gallery()->setSize(), 6);
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 14));
    EXPECT_EQ(form->Gallery()->lastShown(), 6);
    ExpectSetState(false, true);

    // Next from the toolbar.
    ClickButton(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(7, 12, 14));
    ExpectSetState(true, true);
    ExpectImageCommands(true);

    // Next from an image window's own Tools menu.
    Press(Images().front(), "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(13, 14, 14));
    EXPECT_EQ(form->Gallery()->lastShown(), 18) << "the set's last number, not the last image";
    ExpectSetState(true, false);
    // The last set fills its cells from the first one again.
    ASSERT_EQ(Images().size(), 2u);
    EXPECT_EQ(Twips(Images()[0]).left(), 0);
    EXPECT_EQ(Twips(Images()[1]).left(), 2550);
    EXPECT_EQ(Twips(Images()[1]).top(), 0);

    // Previous from the main window's Tools menu (visible since the first
    // window closed).
    ASSERT_TRUE(MenuVisible(form, MenuKind::Tools));
    Press(form, "actionPreviousSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(7, 12, 14));
    ExpectSetState(true, true);

    // Previous from the toolbar, back to the start.
    ClickButton(form, "actionPreviousSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 14));
    ExpectSetState(false, true);
}

TEST_F(Paging, LastImageWindowClosedLeavesPagingToTheMainWindow) {
    Extract(14);
    ClickButton(form, "actionNextSet");
    RunPostedCommands();
    ASSERT_EQ(Images().size(), 6u);

    // Closing all but one changes nothing yet.
    for (size_t i = 0; i + 1 < 6; ++i) Images().front()->close();
    ExpectImageCommands(true);

    Images().front()->close();
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(MenuVisible(form, MenuKind::Tools));
    ExpectImageCommands(false);
    ExpectSetState(true, true);  // unchanged
    EXPECT_EQ(MenusInBar(form), QStringList({"&Database", "&Tools", "&Window", "&Help"}))
        << "the main window's menus are back";

    ClickButton(form, "actionPreviousSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 14));
    ExpectImageCommands(true);
    ExpectSetState(false, true);
}

TEST_F(Paging, CloseAllFromTheWindowMenuEntersTheNoImageWindowState) {
    Extract(14);
    Press(Images().back(), "actionCloseAll");
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(MenuVisible(form, MenuKind::Tools));
    ExpectImageCommands(false);
    ExpectSetState(false, true);
    Press(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(7, 12, 14));
}

// Presses faster than sets open, through the handler that every way of
// paging ends in (menus, keys, toolbar, image windows). From the first of
// the sets 1-6, 7-12 and 13-14.
struct Burst {
    const char* name;
    const char* presses;  // N for Next, P for Previous
    int first, last;      // the set shown once they have run
};

class PressesAddUp : public Paging, public ::testing::WithParamInterface<Burst> {};

TEST_P(PressesAddUp, AndTheViewerGoesStraightToTheirSetWithinTheFirstAndTheLast) {
    const Burst& burst = GetParam();
    Extract(14);
    const QStringList firstSet = SetCaptions(1, 6, 14);
    const QStringList target = SetCaptions(burst.first, burst.last, 14);
    std::vector<QPointer<ImageWindow>> before;
    for (ImageWindow* f : Images()) before.emplace_back(f);
    QStringList activated;
    bool closedGoneBeforeNewOpened = true;
    QObject::connect(form->mdiArea(), &QMdiArea::subWindowActivated, form,
                     [&](QMdiSubWindow* w) {
                         if (!w) return;
                         if (!firstSet.contains(w->windowTitle()))
                             for (const QPointer<ImageWindow>& f : before)
                                 if (f) closedGoneBeforeNewOpened = false;
                         activated << w->windowTitle();
                     });

    for (const char* c = burst.presses; *c; ++c)
        *c == 'N' ? form->nextSet() : form->previousSet();
    EXPECT_EQ(Captions(), firstSet) << "nothing before the event loop comes round";
    RunPostedCommands();

    EXPECT_EQ(Captions(), target);
    EXPECT_EQ(form->Gallery()->lastShown(), burst.first + 5);
    ExpectSetState(burst.first > 1, burst.last < 14);
    EXPECT_EQ(StatusText(form), "14 image(s) extracted from database.");
    for (const QString& caption : activated)
        EXPECT_TRUE(firstSet.contains(caption) || target.contains(caption))
            << caption.toStdString() << " is of a set between";
    if (target == firstSet) {
        EXPECT_TRUE(activated.isEmpty()) << "no window closed or opened: " << activated.join(",").toStdString();
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].data(), Images()[i]);
    } else {
        EXPECT_TRUE(closedGoneBeforeNewOpened) << "the closed set is freed before the next opens";
        EXPECT_EQ(form->findChildren<ImageWindow*>().size(), size_t(target.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Paging, PressesAddUp,
                         ::testing::Values(Burst{"OneOn", "N", 7, 12},
                                           Burst{"PastTheLast", "NNNNNNNNNN", 13, 14},
                                           Burst{"PastTheLastAndOneBack", "NNNNNNNNNNP", 7, 12},
                                           Burst{"BeforeTheFirst", "P", 1, 6},
                                           Burst{"BeforeTheFirstThenOn", "PPPN", 7, 12},
                                           Burst{"ThereAndBack", "NNPP", 1, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paging, TheLastSetOfTheWholeSixteenBitRangeEndsAtItsLastNumber) {
    Extract(2);
    // As many images as image numbers go, 6 a set: the last set holds
    // 32767 alone. Only the last sets are on disk.
    for (int n = 32749; n <= 32767; ++n)
        ASSERT_TRUE(QFile::copy(session().workDir() + "/1.bmp", session().workDir() + "/" + QString::number(n) + ".bmp"));
    form->session().setImageCount(32767);
    form->Gallery()->ShowSketch(32754);  // 32749-32754 open
    ASSERT_EQ(form->Gallery()->lastShown(), 32754);
    for (int i = 0; i < 3; ++i) form->nextSet();
    RunPostedCommands();
    EXPECT_EQ(Captions(), QStringList({"Image 32767/32767"}));
    EXPECT_EQ(form->Gallery()->lastShown(), 32767);
    ExpectSetState(true, false);

    Press(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), QStringList({"Image 32767/32767"})) << "Next at the last set";
    Press(form, "actionPreviousSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(32761, 32766, 32767));
    ExpectSetState(true, true);
}

TEST_F(Paging, APressNotYetRunWhenADatabaseIsExtractedIsDropped) {
    Extract(14);
    Press(form, "actionNextSet");
    form->ExtractDatabase();  // View, chosen right after Next
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 14));
    ExpectSetState(false, true);
}

struct BrokenImage {
    const char* what;
    bool remove;            // else overwritten with this text
    const char* contents;
};

class BrokenFifth : public Paging, public ::testing::WithParamInterface<BrokenImage> {
protected:
    void Break(int n) {
        const QString image = session().workDir() + "/" + QString::number(n) + ".bmp";
        if (GetParam().remove) {
            ASSERT_TRUE(QFile::remove(image));
        } else {
            QFile f(image);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(GetParam().contents);
        }
    }
};

// A picture that is missing or no picture is that sketch's own trouble: it
// gets a window in its cell with a placeholder, and the set goes on.
TEST_P(BrokenFifth, GetsAPlaceholderInItsCellAndTheSetGoesOn) {
    Extract(14);
    ClickButton(form, "actionNextSet");  // images 7-12
    RunPostedCommands();
    ASSERT_NO_FATAL_FAILURE(Break(5));
    const QString status = StatusText(form);

    ClickButton(form, "actionPreviousSet");
    RunPostedCommands();

    ASSERT_EQ(Captions(), SetCaptions(1, 6, 14));
    ImageWindow* fifth = Images()[4];
    EXPECT_EQ(fifth->view()->PlaceholderText(), "Sketch 5 is damaged");
    EXPECT_TRUE(fifth->Picture().isNull());
    EXPECT_EQ(ShownToolTip(fifth->view()), "Sketch 5") << "the sketch's name, as on the others";
    EXPECT_EQ(Twips(fifth).left(), 2550);
    EXPECT_EQ(Twips(fifth).top(), 2835);
    EXPECT_EQ(Twips(fifth).width(), 2550);
    EXPECT_EQ(Twips(fifth).height(), 2835);
    for (ImageWindow* f : Images()) {
        const bool damaged = f == fifth;
        EXPECT_EQ(f->Picture().isNull(), damaged) << f->caption().toStdString();
        EXPECT_EQ(f->view()->PlaceholderText().isEmpty(), !damaged);
        // The commands on the picture are off in that window alone.
        const std::string caption = f->caption().toStdString();
        for (const char* item : {"actionViewImage", "actionOpenImage", "actionPrintImage", "actionSaveImageAs",
                                 "actionZoomIn", "actionZoomOut"})
            EXPECT_EQ(On(f, item), !damaged) << caption << ", " << item;
        EXPECT_TRUE(On(f, "actionLoadSingleImage")) << "Load Single Image";
        EXPECT_TRUE(MenuOn(f, MenuKind::Image));
        EXPECT_TRUE(MenuOn(f, MenuKind::Window));
        EXPECT_TRUE(On(f, "actionViewDatabase"));
    }
    // Everything else as for a whole database.
    EXPECT_EQ(StatusText(form), status);
    ExpectSetState(false, true);
    EXPECT_TRUE(ButtonOn(form, "actionViewDatabase"));
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(MenuOn(form, MenuKind::Tools));
    EXPECT_EQ(form->Gallery()->lastShown(), 6);

    // The picture buttons follow the window that is active.
    const QStringList pictureButtons = {"actionViewImage", "actionOpenImage", "actionPrintImage", "actionSaveImageAs", "actionZoomIn",
                                        "actionZoomOut"};
    ASSERT_EQ(form->activeImageWindow(), Images()[5]);
    ExpectImageCommands(true);
    form->mdiArea()->setActiveSubWindow(fifth);
    for (const QString& key : kImageCommands)
        EXPECT_EQ(ButtonOn(form, key), !pictureButtons.contains(key)) << key.toStdString();
    form->mdiArea()->setActiveSubWindow(Images()[3]);
    ExpectImageCommands(true);

    // Paging on and back shows the sets around it as always.
    ClickButton(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(7, 12, 14));
    ExpectImageCommands(true);
    ClickButton(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(13, 14, 14));
    ExpectSetState(true, false);
}

INSTANTIATE_TEST_SUITE_P(Images, BrokenFifth,
                         ::testing::Values(BrokenImage{"missing", true, ""},
                                           BrokenImage{"not a picture", false, "bmp"},
                                           BrokenImage{"cut short", false, "BM\x36\x0c"}),
                         [](const auto& info) {
                             QString name = info.param.what;
                             return name.replace(' ', '_').toStdString();
                         });

// The image load failure is left for a work directory that is no longer
// ours to read from: it is noticed at the first picture that cannot be
// loaded, and the windows opened before it stay.
struct LostWorkDir {
    const char* what;
    std::function<void(const QString& workDir)> lose;  // also removes 5.bmp where the folder stays
    int failsAt;                 // the image the failure names
};

void PrintTo(const LostWorkDir& c, std::ostream* os) { *os << c.what; }

class UnusableWorkDir : public Paging, public ::testing::WithParamInterface<LostWorkDir> {};

TEST_P(UnusableWorkDir, EntersTheImageLoadFailureState) {
    Extract(14);
    ClickButton(form, "actionNextSet");  // images 7-12, both set commands on
    RunPostedCommands();
    GetParam().lose(session().workDir());

    ClickButton(form, "actionPreviousSet");
    RunPostedCommands();

    const int n = GetParam().failsAt;
    EXPECT_EQ(Captions(), SetCaptions(1, n - 1, 14)) << "no window for the image or after it";
    EXPECT_EQ(StatusText(form), "Error while loading extracted image " + QString::number(n) + ".");
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase"));
    EXPECT_TRUE(ButtonOn(form, "actionExit"));
    EXPECT_FALSE(ButtonOn(form, "actionViewDatabase"));
    ExpectImageCommands(false);
    EXPECT_FALSE(ButtonOn(form, "actionPreviousSet"));
    EXPECT_FALSE(ButtonOn(form, "actionNextSet"));
    EXPECT_FALSE(On(form, "actionViewDatabase"));
    EXPECT_FALSE(MenuOn(form, MenuKind::Tools));
    // Off with the Tools menu that holds them, whatever the set before allowed.
    EXPECT_FALSE(On(form, "actionPreviousSet"));
    EXPECT_FALSE(On(form, "actionNextSet"));
    EXPECT_EQ(form->Gallery()->lastShown(), 12);
    for (ImageWindow* f : Images()) {
        EXPECT_FALSE(On(f, "actionViewDatabase")) << f->caption().toStdString();
        EXPECT_TRUE(On(f, "actionOpenDatabase"));
        EXPECT_FALSE(MenuOn(f, MenuKind::Image));
        EXPECT_FALSE(MenuOn(f, MenuKind::Tools));
        EXPECT_FALSE(MenuOn(f, MenuKind::Window));
        EXPECT_TRUE(MenuOn(f, MenuKind::Data));
        EXPECT_TRUE(MenuOn(f, MenuKind::Help));
    }
    // Another window becoming active brings no button back.
    if (Images().size() > 1) form->mdiArea()->setActiveSubWindow(Images()[0]);
    ExpectImageCommands(false);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnusableWorkDir,
    ::testing::Values(
        LostWorkDir{"Removed", [](const QString& workDir) { ASSERT_TRUE(QDir(workDir).removeRecursively()); }, 1},
        LostWorkDir{"OpenToOthers",
                    [](const QString& workDir) {
                        ASSERT_TRUE(QFile::remove(workDir + "/5.bmp"));
                        ASSERT_TRUE(QFile::setPermissions(workDir, QFile::ReadOwner | QFile::WriteOwner |
                                                                        QFile::ExeOwner | QFile::ReadOther |
                                                                        QFile::ExeOther));
                    },
                    5},
        LostWorkDir{"ReplacedByALink",
                    [](const QString& workDir) {
                        ASSERT_TRUE(QFile::remove(workDir + "/5.bmp"));
                        ASSERT_TRUE(QDir().rename(workDir, workDir + ".moved"));
                        ASSERT_TRUE(QFile::link(workDir + ".moved", workDir));
                    },
                    5}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
