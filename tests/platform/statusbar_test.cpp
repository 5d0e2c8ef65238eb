// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar of a main window: where the resize rule puts the text,
// the open set, the progress bar and the size grip in each state of the
// window and of the work; and the tool tip, which holds the whole text
// where the strip cuts it and the detail that only the tip carries.
#include "platform/designed_sizes.h"
#include "platform/statusbar.h"
#include "support/shown_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QSizeGrip>
#include <QToolTip>

namespace {

int X(int twips) { return TwipsToPixelsX(twips); }
int Y(int twips) { return TwipsToPixelsY(twips); }

// A main window with the status bar, following it as the program's does.
class Window : public QMainWindow {
public:
    Window() : strip(new StatusBar(this)) { setStatusBar(strip); }
    void resizeEvent(QResizeEvent* event) override {
        QMainWindow::resizeEvent(event);
        strip->followWindow(this);
    }
    void changeEvent(QEvent* event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange) strip->followWindow(this);
    }
    StatusBar* strip;
};

struct StripCase {
    const char* name;
    int width;  // outer, in pixels
    Qt::WindowState state;
    bool working;
    QString openSet;
    // What the strip shows: how far the text and the open set reach, in
    // twips from the left edge (from the outer right edge when negative),
    // and the bar's rest of the outer width (0: the bar is hidden).
    int room;
    int barRest;
    bool grip;
};

void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class StripLayout : public ::testing::TestWithParam<StripCase> {};

TEST_P(StripLayout, PlacesEachPartWhereTheRuleSays) {
    const StripCase& c = GetParam();
    Window window;
    window.resize(c.width, 300);
    window.show();
    if (c.state != Qt::WindowNoState) window.setWindowState(c.state);
    window.strip->showOpenSet(c.openSet);
    window.strip->setWorking(c.working);
    QApplication::processEvents();
    const int W = window.frameGeometry().width();
    const StatusBar* strip = window.strip;
    const int height = Designed::kBottomStripHeight.pixels();
    ASSERT_EQ(strip->geometry(), QRect(0, window.height() - height, window.width(), height));

    const QLabel* text = strip->textLabel();
    const QLabel* set = strip->openSetLabel();
    const QProgressBar* bar = strip->progressBar();
    const int room = c.room < 0 ? W - X(-c.room) : X(c.room);
    ASSERT_EQ(set->isHidden(), c.openSet.isEmpty() || c.working);
    if (set->isHidden()) {
        EXPECT_EQ(text->geometry(), QRect(0, 0, room, height));
    } else {
        // The set at the end of the room, its text level with the status text.
        EXPECT_EQ(set->geometry().right() + 1, room);
        EXPECT_EQ(text->geometry(), QRect(0, 0, set->x() - 6, height));
        EXPECT_EQ(set->mapTo(strip, set->contentsRect().topLeft()).y(),
                  text->mapTo(strip, text->contentsRect().topLeft()).y());
        EXPECT_EQ(set->contentsRect().height(), text->contentsRect().height());
    }
    ASSERT_EQ(bar->isHidden(), c.barRest == 0);
    if (c.barRest > 0) {
        EXPECT_EQ(bar->geometry(), QRect(X(4155), Y(30), W - X(4125) - X(c.barRest), Y(240)));
    }
    EXPECT_EQ(!strip->sizeGrip()->isHidden(), c.grip);
    EXPECT_EQ(strip->sizeGrip()->geometry(), QRect(W - X(330), Y(60), X(210), Y(210)));
}

INSTANTIATE_TEST_SUITE_P(
    States, StripLayout,
    ::testing::Values(StripCase{"IdleNormal", 800, Qt::WindowNoState, false, "", -375, 0, true},
                      StripCase{"IdleWithASet", 800, Qt::WindowNoState, false, "Set 3 of 5", -375, 0, true},
                      StripCase{"Working", 800, Qt::WindowNoState, true, "Set 3 of 5", 4125, 405, true},
                      StripCase{"NarrowIdle", 200, Qt::WindowNoState, false, "", 4125, 0, true},
                      StripCase{"MaximizedIdle", 800, Qt::WindowMaximized, false, "Set 1 of 2", -120, 0, false},
                      StripCase{"MaximizedWorking", 800, Qt::WindowMaximized, true, "", 4125, 150, false},
                      // The grip goes, the widths stay those of a window that is not maximised.
                      StripCase{"FullScreen", 800, Qt::WindowFullScreen, true, "", 4125, 405, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Too narrow for the bar: it keeps its width and its place, and reaches
// beyond the window, as it did.
TEST(StripLayout, TooNarrowWindowKeepsTheBarAsItWas) {
    Window window;
    window.resize(600, 300);
    window.show();
    window.strip->setWorking(true);
    const QRect wide = window.strip->progressBar()->geometry();
    ASSERT_EQ(wide.width(), window.frameGeometry().width() - X(4125) - X(405));
    window.resize(X(4125) + 10, 300);
    QApplication::processEvents();
    ASSERT_LT(window.frameGeometry().width() - X(4125) - X(405), 0) << "too narrow for the bar";
    EXPECT_EQ(window.strip->progressBar()->geometry(), wide);
    EXPECT_EQ(window.strip->progressWidth(), wide.width());
}

struct TipCase {
    const char* name;
    QString text;
    QString detail;
    bool tip;  // a tip shows, and it is the text with the detail below
};

void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class StatusBarTip : public ::testing::TestWithParam<TipCase> {};

TEST_P(StatusBarTip, ShowsWhatTheBarCannot) {
    const TipCase& c = GetParam();
    Window window;
    window.resize(600, 300);
    window.show();
    window.strip->setWorking(true);  // the text has its designed room
    QApplication::processEvents();

    StatusBar* bar = window.strip;
    bar->setText(c.text, c.detail);
    EXPECT_EQ(bar->text(), c.text);
    const QString expected =
        !c.tip ? QString() : c.detail.isEmpty() ? c.text : c.text + "\n" + c.detail;
    EXPECT_EQ(bar->toolTipText(), expected);

    // As the mouse resting on the text asks for it.
    auto* label = bar->findChild<QLabel*>("StatusText");
    ASSERT_NE(label, nullptr);
    QToolTip::hideText();
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &hover);
    EXPECT_EQ(QToolTip::isVisible() ? ShownText(QToolTip::text()) : QString(), expected);
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatusBarTip,
    ::testing::Values(
        TipCase{"FitsNoTip", "8 image(s) extracted from database.", "", false},
        TipCase{"CutShowsWhole",
                "3000 sketch(es) exported to /home/someone/Pictures/Palm sketches of 2003, 3 skipped "
                "(damaged).",
                "", true},
        TipCase{"DetailBelowTheText", "199 image(s) extracted from database, 1 damaged (4).",
                "Damaged sketches: 4.", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
