// SPDX-License-Identifier: GPL-3.0-or-later
// The sets follow the window's size: once a resize or a maximise has
// settled, the grid is computed again and the set holding the open set's
// first sketch opens in it. And Tile, in whole cells when the windows do
// not fit side by side.
#include "mainwindow/main_window_fixture.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>

namespace {

// Lets the event loop run until done() holds, or plainly never will.
bool Until(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Lets the event loop run for ms.
void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class RelayoutTest : public MainWindowFixture {
protected:
    // 40 sketches viewed in a 3 x 2 grid, paged to the third set (13 to 18).
    void OpenThirdSet() {
        SetInnerSize(7700, 5700);
        seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 40)};
        Press(form, "actionOpenDatabase");
        ASSERT_EQ(form->Gallery()->setSize(), 6 * multiplier);
        for (int i = 0; i < 2; ++i) {
            Press(form, "actionNextSet");
            RunPostedCommands();
        }
        ASSERT_EQ(Captions().front(), "Image " + QString::number(2 * 6 * multiplier + 1) + "/40");
    }

    // The grid the inner area holds now, as an extraction would compute it.
    int CellsNow() const {
        const QSize inner = form->mdiArea()->contentsRect().size();
        return (PixelsToTwipsX(inner.width()) / 2550) * (PixelsToTwipsY(inner.height()) / 2835);
    }

    int multiplier = 1;
};

TEST_F(RelayoutTest, MaximisingOpensTheSetOfTheFirstSketchInTheNewGrid) {
    OpenThirdSet();
    form->showMaximized();
    ASSERT_TRUE(Until([&] { return form->Gallery()->setSize() != 6; })) << "the grid stays 3 x 2";

    const int size = form->Gallery()->setSize();
    EXPECT_EQ(size, CellsNow());
    // Sketch 13 under the new set size, counted from sketch 1.
    const int first = (12 / size) * size + 1;
    EXPECT_EQ(Captions(), SetCaptions(first, std::min(first + size - 1, 40), 40));
    EXPECT_TRUE(Captions().contains("Image 13/40"));
    // Every window in its cell of the new grid.
    const std::vector<ImageWindow*> windows = Images();
    const int columns = static_cast<int>(form->Gallery()->columns());
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(Twips(windows[i]).left(), PixelsToTwipsX(TwipsToPixelsX(static_cast<int>(i % columns) * 2550))) << i;
        EXPECT_EQ(Twips(windows[i]).top(), PixelsToTwipsY(TwipsToPixelsY(static_cast<int>(i / columns) * 2835))) << i;
    }
    // Paging goes on from there.
    Press(form, "actionNextSet");
    RunPostedCommands();
    EXPECT_EQ(Captions().front(), "Image " + QString::number(first + size) + "/40");
}

TEST_F(RelayoutTest, TheMultiplierOfTheCommandLineStays) {
    seam.commandLine = "/2";
    multiplier = 2;
    OpenThirdSet();  // 12 a set: 25 to 36
    SetInnerSize(10300, 5700);  // 4 x 2, 16 a set
    ASSERT_TRUE(Until([&] { return form->Gallery()->setSize() == 16; }));
    EXPECT_EQ(Captions(), SetCaptions(17, 32, 40));
}

// Only a size that has settled counts: a drag that goes on opens nothing,
// and a size that holds the same grid opens nothing again.
TEST_F(RelayoutTest, OnlyASettledNewGridOpensTheSetAgain) {
    OpenThirdSet();
    const std::vector<ImageWindow*> before = Images();
    for (int step = 0; step < 6; ++step) {
        form->resize(form->width() + 40, form->height());
        Wait(60);
    }
    EXPECT_EQ(Images(), before) << "reopened while the size still changed";
    ASSERT_TRUE(Until([&] { return Images() != before; }));
    EXPECT_EQ(form->Gallery()->setSize(), CellsNow());

    const std::vector<ImageWindow*> settled = Images();
    form->resize(form->width() + 2, form->height());
    Wait(400);
    if (form->Gallery()->setSize() == CellsNow()) {
        EXPECT_EQ(Images(), settled) << "the same grid opened again";
    }
}

// Tile: side by side while each window keeps a cell's width, else the set's
// own grid of whole cells.
TEST_F(RelayoutTest, TileLaysOutInWholeCellsWhenTheWindowsDoNotFitSideBySide) {
    seam.commandLine = "/3";
    multiplier = 3;
    SetInnerSize(7700, 5700);
    seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 18)};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(Images().size(), 18u);
    std::vector<QPoint> grid;
    for (ImageWindow* w : Images()) grid.push_back(w->pos());

    Press(Images().back(), "actionCascade");
    Press(Images().back(), "actionTile");
    const QSize cell(TwipsToPixelsX(2550), TwipsToPixelsY(2835));
    for (size_t i = 0; i < Images().size(); ++i) {
        EXPECT_EQ(Images()[i]->pos(), grid[i]) << i;
        EXPECT_EQ(Images()[i]->size(), cell) << i;
    }

    // Two windows fit side by side: each half the width, the full height.
    const std::vector<ImageWindow*> all = Images();
    for (size_t i = 2; i < all.size(); ++i) all[i]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Images().size(), 2u);
    Press(Images().front(), "actionTile");
    const QSize space = form->mdiArea()->viewport()->size();
    EXPECT_EQ(Images()[0]->geometry(), QRect(0, 0, space.width() / 2, space.height()));
}

}  // namespace
