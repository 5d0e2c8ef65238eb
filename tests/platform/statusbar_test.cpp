// SPDX-License-Identifier: GPL-3.0-or-later
// The simple status bar's tool tip: the whole text where the bar cuts it,
// with the detail that only the tip carries below it; none for a text that
// fits and has no detail.
#include "platform/statusbar.h"
#include "support/shown_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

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
    QWidget strip;
    auto* bar = new SimpleStatusBar(&strip);
    bar->setGeometry(0, 0, 275, 18);  // the designed width of the bar
    strip.resize(600, 18);
    strip.show();
    QApplication::processEvents();

    bar->SetSimpleText(c.text, c.detail);
    EXPECT_EQ(bar->SimpleText(), c.text);
    const QString expected =
        !c.tip ? QString() : c.detail.isEmpty() ? c.text : c.text + "\n" + c.detail;
    EXPECT_EQ(bar->ToolTipText(), expected);

    // As the mouse resting on the text asks for it.
    auto* label = bar->findChild<QLabel*>("SimpleText");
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
