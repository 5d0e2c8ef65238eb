// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement: restored from the store at load with its
// clamps, saved on Exit only.
#include "support/settings_fixture.h"

#include "platform/designed_sizes.h"

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QScreen>
#include <QWindow>

namespace {

struct RestoreCase {
    const char* name;
    std::map<QString, QString> stored;
    bool maximized;
    QRect expected;  // left, top, width, height in twips; unused when maximized
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

// Designed placement of the main window.
const QRect kDesigned(3675, 1680, 7920, 4215);

const RestoreCase kRestoreCases[] = {
    // Two thirds of the screen, centred (4000, 3000, 16000 x 12000 in whole pixels).
    {"NoKeysTakesTwoThirdsOfTheScreen", {}, false, QRect(4005, 3000, 16005, 12000)},
    {"StateAloneDefaultsToNormal",
     {{"WindowWidth", "9000"}, {"WindowHeight", "7500"}},
     false, QRect(7500, 5250, 9000, 7500)},
    {"MaximizedIgnoresThePlacementKeys",
     {{"WindowState", "Maximized"}, {"WindowWidth", "5000"}, {"WindowLeft", "-300"}},
     true, {}},
    {"TooSmallIsRaisedToTheMinimum",
     {{"WindowState", "Normal"}, {"WindowWidth", "5000"}, {"WindowHeight", "4000"},
      {"WindowTop", "1500"}, {"WindowLeft", "3000"}},
     false, QRect(3000, 1500, 8040, 6030)},
    {"NegativeTopAndLeftBecomeZero",
     {{"WindowState", "Normal"}, {"WindowWidth", "9000"}, {"WindowHeight", "7005"},
      {"WindowTop", "-200"}, {"WindowLeft", "-300"}},
     false, QRect(0, 0, 9000, 7005)},
    // The minimum first, then the fit: narrower, ending at the right edge.
    {"FarRightKeepsItsLeftAndEndsAtTheEdge",
     {{"WindowState", "Normal"}, {"WindowWidth", "5000"}, {"WindowHeight", "6030"},
      {"WindowTop", "600"}, {"WindowLeft", "19500"}},
     false, QRect(19500, 600, 4500, 6030)},
    {"LowKeepsItsTopAndEndsAtTheBottom",
     {{"WindowState", "Normal"}, {"WindowTop", "15000"}, {"WindowLeft", "600"}},
     false, QRect(600, 15000, 8040, 3000)},
    {"TooLargeFitsTheScreen",
     {{"WindowState", "Normal"}, {"WindowWidth", "30000"}, {"WindowHeight", "20000"}},
     false, QRect(0, 0, kScreenWidth, kScreenHeight)},
    {"NotANumberReadsAsTheDefault",
     {{"WindowState", "Normal"}, {"WindowWidth", "wide"}, {"WindowHeight", "6030"},
      {"WindowTop", "abc"}, {"WindowLeft", ""}},
     false, QRect(7980, 5985, 8040, 6030)},
    {"InfinityReadsAsTheDefault",
     {{"WindowState", "Normal"}, {"WindowWidth", "inf"}, {"WindowTop", "nan"}},
     false, QRect(7980, 5985, 8040, 6030)},
    // A window stored below or right of a screen that has since become
    // smaller would otherwise have no size left at all.
    {"OffTheScreenIsCentredOnThatAxis",
     {{"WindowState", "Normal"}, {"WindowTop", "30000"}, {"WindowLeft", "24000"}},
     false, QRect(7980, 5985, 8040, 6030)},
    {"UnknownStateKeepsTheDesignedPlacement",
     {{"WindowState", "Minimized"}, {"WindowWidth", "9000"}, {"WindowLeft", "0"}},
     false, kDesigned},
    {"StateIsCaseSensitive", {{"WindowState", "maximized"}}, false, kDesigned},
};

class RestorePlacementTest : public SettingsTest,
                             public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestorePlacementTest, OpensWhereTheStoreSays) {
    const RestoreCase& c = GetParam();
    Arrange(c.stored);
    Load();
    if (c.maximized) {
        EXPECT_EQ(ShownState(form), Qt::WindowMaximized);
        return;
    }
    EXPECT_EQ(ShownState(form), Qt::WindowNoState);
    EXPECT_EQ(Twips(form), c.expected);
    // Reading never writes.
    EXPECT_TRUE(seam.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RestorePlacementTest, ::testing::ValuesIn(kRestoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first start takes two thirds of what the desktop's panels leave of
// the screen, centred there; on a small screen never less than the least
// size the placement keeps.
TEST_F(SettingsTest, TheFirstWindowTakesTwoThirdsOfTheAvailableScreen) {
    struct Case {
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {QRect(0, 480, 24000, 17520), QRect(4000, 3400, 16000, 11680)},  // a panel at the top
        {QRect(900, 0, 23100, 18000), QRect(4750, 3000, 15400, 12000)},  // a dock at the left
        {QRect(0, 0, 9000, 7000), QRect(480, 485, 8040, 6030)},          // small: the least size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.available.x() + c.available.y() + c.available.width());
        seam.availableScreen = QRect(TwipsToPixelsX(c.available.x()), TwipsToPixelsY(c.available.y()),
                                     TwipsToPixelsX(c.available.width()),
                                     TwipsToPixelsY(c.available.height()));
        Restart();
        EXPECT_EQ(ShownState(form), Qt::WindowNoState);
        // To the pixel.
        EXPECT_NEAR(Twips(form).left(), c.expected.left(), 15);
        EXPECT_NEAR(Twips(form).top(), c.expected.top(), 15);
        EXPECT_NEAR(Twips(form).width(), c.expected.width(), 15);
        EXPECT_NEAR(Twips(form).height(), c.expected.height(), 15);
    }
    EXPECT_TRUE(seam.writes.empty());
}

// Low and far right on a 1280 x 1024 screen: the fit leaves less than the
// menus, toolbar and status strip need. The window keeps what Qt needs and
// moves up and left, so it still ends inside the screen.
TEST_F(SettingsTest, NearTheBottomRightCornerTheWindowMovesInsideTheScreen) {
    seam.screenSize = QSize(1280, 1024);
    Arrange({{"WindowState", "Normal"}, {"WindowTop", "14000"}, {"WindowLeft", "16000"}});
    Load();
    QApplication::processEvents();
    const int least = form->minimumSizeHint().height();
    ASSERT_GT(least, 1024 - TwipsToPixelsY(14000)) << "the case needs a tall minimum";
    EXPECT_EQ(form->height(), least);
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(frame.bottom() + 1, 1024) << "moved up just enough";
    EXPECT_EQ(frame.right() + 1, 1280) << "the width fits the screen";
    EXPECT_NEAR(Twips(form).left(), 16000, 15) << "wide enough: it keeps its left";
}

// Started maximised, the window restores to its designed outer size, and
// the next Exit stores that.
TEST_F(SettingsTest, RestoredAfterAMaximisedStartTheWindowHasItsDesignedSize) {
    Arrange({{"WindowState", "Maximized"}});
    Load();
    QApplication::processEvents();
    ASSERT_EQ(ShownState(form), Qt::WindowMaximized);
    form->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(Twips(form).width(), 7920);
    EXPECT_EQ(Twips(form).height(), 4215);
    EXPECT_EQ(form->frameGeometry().size(), QSize(TwipsToPixelsX(7920), TwipsToPixelsY(4215)));
    Exit();
    EXPECT_EQ(Stored("WindowWidth"), "7920");
    EXPECT_EQ(Stored("WindowHeight"), "4215");
}

using SavePlacementTest = SettingsTest;

const std::map<QString, QString> kEarlierPlacement = {
    {"WindowState", "Normal"}, {"WindowWidth", "9000"}, {"WindowHeight", "7005"},
    {"WindowTop", "900"}, {"WindowLeft", "1500"}};

TEST_F(SavePlacementTest, ExitWritesStateAndPlainNumbersInOrder) {
    Load();
    PlaceTwips(form, 2010, 1215, 10500, 7500);
    Exit();
    std::vector<std::pair<QString, QString>> placement;
    for (const auto& w : seam.writes)
        if (w.first.startsWith("Window")) placement.push_back(w);
    const std::vector<std::pair<QString, QString>> expected = {
        {"WindowState", "Normal"}, {"WindowWidth", "10500"}, {"WindowHeight", "7500"},
        {"WindowTop", "1215"}, {"WindowLeft", "2010"}};
    EXPECT_EQ(placement, expected);
    for (const auto& [key, value] : expected) EXPECT_EQ(Stored(key), value) << key.toStdString();
}

TEST_F(SavePlacementTest, ExitWhileMaximizedWritesOnlyTheState) {
    Arrange(kEarlierPlacement);
    Load();
    form->setWindowState(Qt::WindowMaximized);
    ASSERT_EQ(ShownState(form), Qt::WindowMaximized);
    Exit();
    EXPECT_EQ(seam.writtenKeys(), QStringList{"WindowState"});
    EXPECT_EQ(Stored("WindowState"), "Maximized");
    for (const auto& [key, value] : kEarlierPlacement)
        if (key != "WindowState") {
            EXPECT_EQ(Stored(key), value) << key.toStdString();
        }
}

TEST_F(SavePlacementTest, CloseBoxWritesNothing) {
    Arrange(kEarlierPlacement);
    Load();
    PlaceTwips(form, 0, 0, 12000, 9000);
    CloseBox();
    EXPECT_TRUE(seam.writes.empty()) << seam.writes.front().first.toStdString();
    for (const auto& [key, value] : kEarlierPlacement) EXPECT_EQ(Stored(key), value);
}

// What Exit writes is what the next load restores, maximized or not.
TEST_F(SavePlacementTest, ExitThenLoadRoundTrips) {
    Load();
    PlaceTwips(form, 3000, 1500, 9000, 7005);
    Exit();
    Restart();
    EXPECT_EQ(Twips(form),
              QRect(3000, 1500, 9000, 7005));

    form->setWindowState(Qt::WindowMaximized);
    Exit();
    Restart();
    EXPECT_EQ(ShownState(form), Qt::WindowMaximized);
}

// At another scale factor the window is larger on the screen, but its
// logical size, the one Qt lays it out in, is what twips measure: a run at
// scale factor 2 stores the size it shows and restores it. Qt reads the
// factor once, so the case runs in a child process of this test program.
TEST_F(SavePlacementTest, AtScaleFactorTwoTheStoredSizeIsTheShownOne) {
    const char* const kChild = "SK_SCALED_PLACEMENT_RUN";
    if (!qEnvironmentVariableIsSet(kChild)) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_SCALE_FACTOR", "2");
        env.insert(kChild, "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
        return;
    }

    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "the child runs scaled";
    // Fonts and twips keep the logical resolution: 15 twips per logical pixel.
    ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchX(), 96.0);

    Arrange(kEarlierPlacement);  // 9000 x 7005 at 1500, 900
    Load();
    QApplication::processEvents();
    EXPECT_EQ(form->frameGeometry(), QRect(100, 60, 600, 467)) << "restored in logical pixels";
    EXPECT_EQ(form->windowHandle()->devicePixelRatio(), 2.0) << "shown twice as large";

    PlaceTwips(form, 2010, 1215, 10500, 7500);
    QApplication::processEvents();
    EXPECT_EQ(form->frameGeometry(), QRect(134, 81, 700, 500));
    Exit();
    EXPECT_EQ(Stored("WindowWidth"), "10500");
    EXPECT_EQ(Stored("WindowHeight"), "7500");
    EXPECT_EQ(Stored("WindowTop"), "1215");
    EXPECT_EQ(Stored("WindowLeft"), "2010");

    Restart();
    QApplication::processEvents();
    EXPECT_EQ(form->frameGeometry(), QRect(134, 81, 700, 500)) << "the next run, the same size";
}

}  // namespace
