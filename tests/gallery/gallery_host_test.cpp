// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery in an area of its own, with a host that records what it is
// told and answers what it is asked: no main window. What the gallery
// reports, and the shared commands its pictures run, are all a host
// learns of it.
#include "app/command_table.h"
#include "app/session.h"
#include "gallery/image_window.h"
#include "gallery/gallery.h"
#include "gallery/gallery_host.h"
#include "platform/workdir.h"
#include "support/main_window_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

// Records what the gallery tells through its signals, too.
class RecordingHost : public GalleryHost {
public:
    // The one question put to the host. It answers from a plain field, so a test can refuse set
    // changes halfway through.
    bool SetCommandsOn() const override { return setCommandsOn; }

    void OpenDroppedDatabase(const QString& path) { log << "Drop " + path; }

    void ImageWindowLoaded(ImageWindow*) { log << "loaded"; }
    void SingleImageLoaded(ImageWindow*) { log << "single"; }
    void SketchDamaged(ImageWindow* w) {
        log << "damaged " + QString::number(qobject_cast<ImageWindow*>(w)->ImageNumber());
    }
    void LastImageWindowClosing() { log << "last closing"; }
    void DialogClosed() { log << "dialog closed"; }
    void SetChangeBegun() { log << "set change"; }
    void SetShown(bool previous, bool next) {
        // The bools go through arg() as integers, so a first set with more to come is logged as
        // "set shown 0 1".
        log << QString("set shown %1 %2").arg(previous).arg(next);
    }
    void ImageLoadFailed(int n) { log << "load failed " + QString::number(n); }
    void ExportBegun(int n) { log << "export " + QString::number(n); }
    void ExportProgress(int n, int of) { log << QString("sketch %1/%2").arg(n).arg(of); }
    void ExportDone(const QString& status) { log << "done " + status; }

    bool setCommandsOn = true;
    // Tests compare the whole list, so an extra, missing or misplaced report fails them. Clear it
    // before the step under test.
    QStringList log;
};

// The base class supplies the session, the scripted seam and the temporary folder. The gallery
// under test is built here on a bare area and never through a main window.
class GalleryHostTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        QString reason;
        // The folder must exist before Extracted saves bitmaps into it, as QImage::save creates no
        // folders.
        ASSERT_TRUE(EnsureWorkDir(session().workDir(), &reason)) << reason.toStdString();
        area = std::make_unique<QMdiArea>();
        gallery = std::make_unique<Gallery>(area.get(), session(), host);
        Gallery* g = gallery.get();
        RecordingHost* h = &host;
        // These connections have no context object, so each lambda runs directly when the signal
        // is emitted, which keeps the log in emission order. They last until the gallery is
        // destroyed, so the host must outlive it.
        QObject::connect(g, &Gallery::openDroppedDatabase, [h](const QString& p) { h->OpenDroppedDatabase(p); });
        QObject::connect(g, &Gallery::imageWindowLoaded, [h](ImageWindow* w) { h->ImageWindowLoaded(w); });
        QObject::connect(g, &Gallery::singleImageLoaded, [h](ImageWindow* w) { h->SingleImageLoaded(w); });
        QObject::connect(g, &Gallery::sketchDamaged, [h](ImageWindow* w) { h->SketchDamaged(w); });
        QObject::connect(g, &Gallery::lastImageWindowClosing, [h] { h->LastImageWindowClosing(); });
        QObject::connect(g, &Gallery::dialogClosed, [h] { h->DialogClosed(); });
        QObject::connect(g, &Gallery::setChangeBegun, [h] { h->SetChangeBegun(); });
        QObject::connect(g, &Gallery::setShown, [h](bool previous, bool next) { h->SetShown(previous, next); });
        QObject::connect(g, &Gallery::imageLoadFailed, [h](int n) { h->ImageLoadFailed(n); });
        QObject::connect(g, &Gallery::exportBegun, [h](int n) { h->ExportBegun(n); });
        QObject::connect(g, &Gallery::exportProgress, [h](int n, int of) { h->ExportProgress(n, of); });
        QObject::connect(g, &Gallery::exportDone, [h](const QString& status) { h->ExportDone(status); });
    }

    void TearDown() override {
        // The gallery goes before the area whose pointer it was given, and both go before the base
        // class takes down the session they work with.
        gallery.reset();
        area.reset();
        MainWindowTest::TearDown();
    }

    // Images 1 to n in the work directory, and the session's count of them.
    void Extracted(int n) {
        QImage picture(16, 16, QImage::Format_Mono);
        picture.fill(1);
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(picture.save(session().workDir() + "/" + QString::number(i) + ".bmp", "BMP"));
        // Reached only when every picture was saved, as a failed assertion above returns from this
        // helper first.
        session().setImageCount(n);
    }

    std::vector<ImageWindow*> Windows() const { return gallery->imageWindows(); }

    // An area of columns x 1 cells, and the grid the gallery computes for it.
    void Grid(int columns) {
        // What the area's own frame takes is added back after the multiplication, so the inside
        // measures exactly the cells asked for: for 2 columns, twice the cell width and one cell
        // height. A resize without it would leave the last column short wherever the frame has a
        // width.
        const QSize cell = ImageWindow::LoadedSize();
        const QSize frame = area->size() - area->contentsRect().size();
        area->resize(columns * cell.width() + frame.width(), cell.height() + frame.height());
        gallery->ComputeSetLayout();
        ASSERT_EQ(gallery->setSize(), columns);
        ASSERT_EQ(gallery->cellSize(), cell);
    }

    // Members are destroyed in reverse order, so this order also lets the gallery go first, then
    // the area, then the host.
    RecordingHost host;
    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<Gallery> gallery;
};

TEST_F(GalleryHostTest, ASetReportsEachWindowThenTheSetShown) {
    Extracted(5);
    // Only sketches 1 and 2 get names, so image 3 has none and its caption gives its number and
    // the count.
    session().setSketchNames({"One", "Two"});
    ASSERT_NO_FATAL_FAILURE(Grid(2));
    // Images 3 and 4 of 5 have neighbours on both sides, hence "set shown 1 1".
    gallery->ShowImageSet(3, 4);
    EXPECT_EQ(host.log, QStringList({"loaded", "loaded", "set shown 1 1"}));
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[0]->caption(), "Image 3/5");
    EXPECT_EQ(gallery->lastShown(), 4);

    host.log.clear();
    // The range runs past the count of 5: image 6 is left out without a report, and one window
    // loads.
    gallery->ShowImageSet(5, 6);
    EXPECT_EQ(host.log, QStringList({"loaded", "set shown 1 0"})) << "the last set: no Next";
}

TEST_F(GalleryHostTest, AMissingImageIsADamagedSketchAndALostWorkDirStopsTheSet) {
    Extracted(3);
    ASSERT_NO_FATAL_FAILURE(Grid(3));
    ASSERT_TRUE(QFile::remove(session().workDir() + "/2.bmp"));
    gallery->ShowImageSet(1, 3);
    // The window of a missing image still loads and is then reported damaged, and the set goes on
    // to image 3. The set covers all three images, so neither Previous nor Next applies.
    EXPECT_EQ(host.log, QStringList({"loaded", "loaded", "damaged 2", "loaded", "set shown 0 0"}));

    // Windows() returns a vector of its own, so closing windows does not disturb the loop. The log
    // is cleared afterwards because closing the last one is reported too.
    for (ImageWindow* f : Windows()) f->close();
    host.log.clear();
    ASSERT_TRUE(QDir(session().workDir()).removeRecursively());
    gallery->ShowImageSet(1, 3);
    // With the folder gone the set ends at its first image: no window, no damage report, no "set
    // shown", and images 2 and 3 are not tried.
    EXPECT_EQ(host.log, QStringList({"load failed 1"}));
    EXPECT_TRUE(Windows().empty());
}

TEST_F(GalleryHostTest, PagingClosesTheSetReportsTheChangeAndAsksWhetherSetsMayChange) {
    Extracted(4);
    ASSERT_NO_FATAL_FAILURE(Grid(2));
    gallery->ShowImageSet(1, 2);
    host.log.clear();
    gallery->PageSets(Gallery::Page::Next);
    EXPECT_TRUE(host.log.isEmpty()) << "the set changes from the event loop";
    // Runs what PageSets queued. Without it the old set would still be open and the log empty.
    RunPostedCommands();
    // The old set's last window closes before the change begins.
    EXPECT_EQ(host.log, QStringList({"last closing", "set change", "loaded", "loaded", "set shown 1 0"}));
    EXPECT_EQ(gallery->lastShown(), 4);

    // A failure state in between: the press means nothing.
    host.log.clear();
    // Images 3 and 4 are showing, so a Previous set does exist. Only the host's answer can stop
    // this press.
    host.setCommandsOn = false;
    gallery->PageSets(Gallery::Page::Previous);
    RunPostedCommands();
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(gallery->lastShown(), 4);
    // Nothing stays pending, so the refused press cannot take effect later when commands are on
    // again.
    EXPECT_EQ(gallery->pendingSet(), 0);
}

// A picture runs the commands it is given: a double-click Open, Ctrl with
// the wheel the zooms, a right-click pops up the menu; without them nothing.
TEST_F(GalleryHostTest, APictureRunsTheCommandsItIsGiven) {
    Extracted(1);
    ASSERT_NO_FATAL_FAILURE(Grid(1));
    gallery->ShowImageSet(1, 1);
    ImageWindow* f = Windows().front();
    QStringList ran;
    QAction open("Open"), zoomIn("In"), zoomOut("Out");
    QMenu menu;
    // The action is captured by value because the loop variable is gone by the time the lambda
    // runs; the list is shared by reference.
    for (QAction* a : {&open, &zoomIn, &zoomOut})
        QObject::connect(a, &QAction::triggered, [&ran, a] { ran << a->text(); });
    // One wheel notch is 120, positive away from the user. sendEvent delivers it at once, so the
    // list can be checked without running the event loop.
    auto wheel = [f](int delta) {
        QWheelEvent e(QPointF(5, 5), f->view()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(f->view(), &e);
    };
    QTest::mouseDClick(f->view(), Qt::LeftButton);
    wheel(120);
    EXPECT_TRUE(ran.isEmpty()) << "no commands given";

    // The commands arrive after the picture's window was opened, and that window must still use
    // them.
    gallery->SetCommands({&menu, &open, &zoomIn, &zoomOut});
    QTest::mouseDClick(f->view(), Qt::LeftButton);
    wheel(120);
    wheel(-120);
    // A disabled action does not trigger, so the second notch back adds nothing and "Out" is
    // expected once, from the notch before.
    zoomOut.setEnabled(false);
    wheel(-120);
    EXPECT_EQ(ran, QStringList({"Open", "In", "Out"}));
    QTest::mouseClick(f->view(), Qt::RightButton);
    // The click has already returned while the menu is open, so the menu must be popped up without
    // blocking.
    EXPECT_TRUE(menu.isVisible()) << "the menu at the picture";
    menu.close();

    host.log.clear();
    f->close();
    EXPECT_EQ(host.log, QStringList({"last closing"}));
}

TEST_F(GalleryHostTest, ExportReportsItsBeginningEverySketchAndItsEnd) {
    Extracted(3);
    session().setSketchNames({"Star", "Moon"});
    const QString folder = Path("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    // One answer is queued for the folder dialog. The first export uses it up, so the second finds
    // none and counts as cancelled.
    seam.folderAnswers.push_back(folder);
    gallery->ExportAllSketches();
    EXPECT_EQ(host.log, QStringList({"dialog closed", "export 3", "sketch 1/3", "sketch 2/3", "sketch 3/3",
                                     "done 3 sketch(es) exported to " + folder + "."}));
    // Two names for three sketches: the third is written under its number. The index files come
    // with the pictures.
    EXPECT_EQ(Entries(folder), QStringList({"Moon.png", "Sketch 3.png", "Star.png", "index.csv", "index.html"}));
    EXPECT_EQ(gallery->lastExportFolder(), folder);

    // Cancelled: the dialog closes and nothing else happens.
    host.log.clear();
    // The dialog's closing is reported before any export begins, so a cancelled one leaves just
    // that entry.
    gallery->ExportAllSketches();
    EXPECT_EQ(host.log, QStringList({"dialog closed"}));
    EXPECT_EQ(seam.folderStarts.back(), folder) << "the last folder again";
}

}  // namespace
