// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/designed_sizes.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace {

// The tests below are written for the default resolution.
bool At96Dpi() {
    // Without a primary screen the answer is false, so tests that need fixed pixel numbers are
    // skipped instead of failing. Both directions count, since each is converted with its own DPI.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && qRound(screen->logicalDotsPerInchX()) == 96 &&
           qRound(screen->logicalDotsPerInchY()) == 96;
}

// An inch is 1440 twips, so a pixel is 1440 / dpi of them: 15 at 96 DPI, 12 at 120. The expected
// values are worked out from the screen, which lets this test run at any resolution.
TEST(Twips, FollowTheScreensLogicalDpi) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const double dpi = screen->logicalDotsPerInchX();
    // The whole product is rounded once. At 100 DPI that gives 1382 (from 1382.4), while 96 times
    // the rounded single pixel would give 96 * 14 = 1344.
    EXPECT_EQ(PixelsToTwipsX(96), qRound(96 * 1440 / dpi));
    EXPECT_EQ(PixelsToTwipsX(1), qRound(1440 / dpi));
    EXPECT_EQ(PixelsToTwipsY(1), qRound(1440 / screen->logicalDotsPerInchY()));
    if (qRound(dpi) == 96) {
        EXPECT_EQ(PixelsToTwipsX(1), 15);
        EXPECT_EQ(PixelsToTwipsY(640), 9600);
        EXPECT_EQ(TwipsToPixelsX(1440), 96);
        EXPECT_EQ(TwipsToPixelsY(22), 1);  // 1.47 pixels, rounded
    }
    // Pixels must survive the way to twips and back. Rounding shifts the twips by half a twip at
    // most, far less than half a pixel: at 96 DPI, 7 pixels are 105 twips and come back as 7.
    for (int px : {0, 1, 7, 160, 1023}) {
        EXPECT_EQ(TwipsToPixelsX(PixelsToTwipsX(px)), px);
        EXPECT_EQ(TwipsToPixelsY(PixelsToTwipsY(px)), px);
    }
}

// The control and its parent are given in twips, the expected room in pixels at 96 DPI.
struct RoomCase {
    const char* name;
    DesignedRect inside;
    DesignedSize parent;
    QMargins room;
};

// GoogleTest finds this by the argument's type and prints the case's name, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomAroundTest : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomAroundTest, IsWhatTheParentLeavesOnEachSide) {
    if (!At96Dpi()) GTEST_SKIP() << "written for 96 DPI";
    const RoomCase& c = GetParam();
    // In "Centred" the left is 150 / 15 = 10 pixels and the right (1500 - 150 - 1200) / 15 = 10;
    // top and bottom are 300 / 15 = 20 each.
    EXPECT_EQ(RoomAround(c.inside, c.parent), c.room);
    // Margins and control together make up the parent, in pixels.
    const QRect r = c.inside.pixels();
    // In "Rounded" 1 + 100 + 2 makes the 103 pixels of 1545 twips. In "Overhanging" 20 + 100 - 20
    // makes 100, so the sum holds with negative room too.
    EXPECT_EQ(c.room.left() + r.width() + c.room.right(), c.parent.pixels().width());
    EXPECT_EQ(c.room.top() + r.height() + c.room.bottom(), c.parent.pixels().height());
}

// The last argument turns each case's name into part of the test's name, so a new case needs a
// unique name without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomAroundTest,
    ::testing::Values(
        RoomCase{"Filling", {0, 0, 1500, 900}, {1500, 900}, {0, 0, 0, 0}},
        RoomCase{"Centred", {150, 300, 1200, 300}, {1500, 900}, {10, 20, 10, 20}},
        // 22 twips are 1.47 pixels: each number is rounded on its own, and
        // the margins take what the rounding leaves.
        RoomCase{"Rounded", {22, 22, 1500, 900}, {1545, 945}, {1, 1, 2, 2}},
        // A control drawn across its parent's edge leaves negative room.
        RoomCase{"Overhanging", {300, 0, 1500, 900}, {1500, 900}, {20, 0, -20, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every control of the dialogs lies inside the window it was drawn in.
TEST(DesignedSizes, TheDialogsControlsLieInsideTheirWindows) {
    using namespace Designed;
    struct Row {
        const char* name;
        DesignedRect control;
        DesignedSize parent;
    };
    // The label, path and browse button are measured against the frame, not the dialog, so the
    // frame's own size serves as their parent.
    const DesignedSize setupFrame{kSetupFrame.width, kSetupFrame.height};
    const Row rows[] = {
        {"setup frame", kSetupFrame, kSetupDialog},   {"setup label", kSetupLabel, setupFrame},
        {"setup path", kSetupPath, setupFrame},       {"setup browse", kSetupBrowse, setupFrame},
        {"setup OK", kSetupOk, kSetupDialog},         {"about icon", kAboutIcon, kAboutDialog},
        {"about name", kAboutName, kAboutDialog},     {"about link", kAboutLink, kAboutDialog},
        {"about licence", kAboutLicence, kAboutDialog}, {"about mail", kAboutMail, kAboutDialog},
        {"about OK", kAboutOk, kAboutDialog},         {"owner picture", kOwnerPicture, kOwnerDialog},
    };
    for (const Row& r : rows) {
        // A negative margin means that the control crosses that edge. Zero passes: a control may
        // touch its window's border.
        const QMargins room = RoomAround(r.control, r.parent);
        EXPECT_GE(room.left(), 0) << r.name;
        EXPECT_GE(room.top(), 0) << r.name;
        EXPECT_GE(room.right(), 0) << r.name;
        EXPECT_GE(room.bottom(), 0) << r.name;
    }
}

}  // namespace
