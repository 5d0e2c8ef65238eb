// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of one set: its size from the inner area, the multiplier of the
// command line, and where each window of a set goes.
#include "gallery_fixture.h"

#include "gallery/set_layout.h"

#include <cctype>
#include <string>
#include <tuple>

namespace {

// Lengths are in twips; cells is the quotient twips / cell as it should come back after cutting.
struct CutCase {
    int twips, cell;
    float cells;
};

// Runs each case under two default locales, one with a decimal point and one with a comma, so that
// a result depending on how a number is written as text would show up.
class Cut : public ::testing::TestWithParam<std::tuple<CutCase, bool>> {
protected:
    // The default locale belongs to the whole process. The member saved copies it when the fixture
    // is constructed, before the test body changes it, so putting it back here keeps later tests
    // unaffected.
    void TearDown() override { QLocale::setDefault(saved); }
    const QLocale saved;
};

TEST_P(Cut, WholeCellsBelowAHundredTheFractionFromAHundredOn) {
    const auto [c, comma] = GetParam();
    if (comma) QLocale::setDefault(QLocale(QLocale::German));
    // Makes sure the case really runs under the separator it names; otherwise both halves of the
    // suite could pass without testing the difference.
    ASSERT_EQ(QLocale().decimalPoint(), comma ? QString(",") : QString("."));
    // Compared exactly, with no tolerance: 254999 / 2550 is 99.9996 and must give 99, while 255001
    // / 2550 must keep its 100.000392.
    EXPECT_EQ(CutToWholeCells(c.twips, c.cell), c.cells) << c.twips << " / " << c.cell;
}

INSTANTIATE_TEST_SUITE_P(
    Values, Cut,
    ::testing::Combine(
        ::testing::Values(CutCase{0, 2550, 0}, CutCase{1, 2550, 0}, CutCase{2549, 2550, 0},
                          CutCase{2550, 2550, 1}, CutCase{2551, 2550, 1}, CutCase{7700, 2550, 3},
                          CutCase{25499, 2550, 9}, CutCase{25500, 2550, 10},
                          CutCase{30000, 2550, 11}, CutCase{252449, 2550, 98},
                          CutCase{254999, 2550, 99}, CutCase{5700, 2835, 2},
                          CutCase{283499, 2835, 99},
                          // From 100 on the fraction stays.
                          CutCase{255000, 2550, 100}, CutCase{255001, 2550, 100.000392f},
                          CutCase{300000, 2550, 117.647059f}, CutCase{2549999, 2550, 999.999608f},
                          CutCase{283500, 2835, 100}, CutCase{300000, 2835, 105.820106f},
                          CutCase{40000000, 2550, 15686.2745f},
                          // A negative width keeps its fraction too.
                          CutCase{-3000, 2550, -1.17647059f}),
        ::testing::Bool()),
    [](const auto& info) {
        const CutCase& c = std::get<0>(info.param);
        // Test names may hold only letters, digits and underscores, so a minus sign is spelled
        // out. The cell is part of the name because 300000 occurs with both 2550 and 2835, and
        // names must be unique.
        return (c.twips < 0 ? "minus" + std::to_string(-c.twips) : std::to_string(c.twips)) + "_by_" +
               std::to_string(c.cell) + (std::get<1>(info.param) ? "_comma" : "_point");
    });

TEST(ImagesInGrid, HalvesToEvenAndNoMoreThanTheLastImageNumber) {
    struct Case {
        float columns, rows;
        int images;
    };
    // Ties go to the even number: 100.5 gives 100, 101.5 gives 102, and 100.25 x 2 = 200.5 gives
    // 200. The upper limit is 32767: 181 x 181 = 32761 still fits, 181 x 182 = 32942 is held down
    // to it.
    const Case cases[] = {
        {3, 2, 6},         {1, 1, 1},          {117.647059f, 2, 235},
        {100.5f, 1, 100},  {101.5f, 1, 102},   {100.25f, 2, 200},
        {181, 181, 32761}, {181, 182, 32767},  {1000.5f, 1000, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImagesInGrid(c.columns, c.rows), c.images) << c.columns << " x " << c.rows;
}

// Columns and rows are floats because a count from 100 on keeps its fraction; setSize is their
// rounded product.
struct GridCase {
    int innerWidth, innerHeight;  // twips
    float columns, rows;
    int setSize;
};

class GridCut : public GalleryTest, public ::testing::WithParamInterface<std::tuple<GridCase, bool>> {};

TEST_P(GridCut, CutsFractionsUnderEitherDecimalSeparator) {
    const auto [c, comma] = GetParam();
    if (comma) QLocale::setDefault(QLocale(QLocale::German));
    ASSERT_EQ(QLocale().decimalPoint(), comma ? QString(",") : QString("."));
    // The inner size has to be set before the layout is computed, since the grid is cut from it.
    SetInnerSize(c.innerWidth, c.innerHeight);
    form->Gallery()->ComputeSetLayout();
    // The cell stays the same in every case; only the number of cells follows the inner area.
    EXPECT_EQ(form->Gallery()->cellSize(), QSize(TwipsToPixelsX(2550), TwipsToPixelsY(2835)));
    EXPECT_EQ(form->Gallery()->columns(), c.columns);
    EXPECT_EQ(form->Gallery()->rows(), c.rows);
    EXPECT_EQ(form->Gallery()->setSize(), c.setSize);
}

// In the last case 300000 / 2550 stays 117.647059 columns, and times 2 rows that is 235.29, so the
// set holds 235 images. In the third, 2000 / 2835 would cut to 0 rows and is raised to 1.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GridCut,
    ::testing::Combine(::testing::Values(GridCase{7700, 5700, 3, 2, 6},     // 3.02 x 2.01
                                         GridCase{7650, 5670, 3, 2, 6},     // whole cells
                                         GridCase{3000, 2000, 1, 1, 1},     // 1.18 x 0.71: at least 1
                                         GridCase{30000, 8000, 11, 2, 22},  // two digits: 11.76
                                         GridCase{300000, 5700, 117.647059f, 2, 235}),  // from 100 on
                       ::testing::Bool()),
    [](const auto& info) {
        const GridCase& c = std::get<0>(info.param);
        return std::to_string(c.innerWidth) + "x" + std::to_string(c.innerHeight) +
               (std::get<1>(info.param) ? "_comma" : "_point");
    });

// The set size expected for an area of 3 x 2 cells, so 6 means that the command line had no
// effect.
struct MultiplierCase {
    const char* commandLine;
    int setSize;
};

class Multiplier : public GalleryTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(Multiplier, OnlyTheWholeCommandLineCounts) {
    seam.commandLine = GetParam().commandLine;
    SetInnerSize(7700, 5700);
    form->Gallery()->ComputeSetLayout();
    EXPECT_EQ(form->Gallery()->setSize(), GetParam().setSize);
    EXPECT_EQ(form->Gallery()->columns(), 3) << "a multiplied set adds rows, not columns";
}

// A space before or after the switch, or a second switch, leaves the set at 6, as does "/6".
INSTANTIATE_TEST_SUITE_P(CommandLines, Multiplier,
                         ::testing::Values(MultiplierCase{"", 6}, MultiplierCase{"/2", 12},
                                           MultiplierCase{"/3", 18}, MultiplierCase{"/5", 30},
                                           MultiplierCase{"/6", 6}, MultiplierCase{"/2 /3", 6},
                                           MultiplierCase{"/3 ", 6}, MultiplierCase{" /3", 6}),
                         [](const auto& info) {
                             std::string name;
                             // Slashes and spaces become underscores, as test names allow neither.
                             // The index keeps two lines apart even if they turn into the same
                             // text. The cast is needed because isdigit is undefined for negative
                             // char values.
                             for (const char c : std::string(info.param.commandLine))
                                 name += std::isdigit(static_cast<unsigned char>(c)) ? c : '_';
                             return "line" + name + "_" + std::to_string(info.index);
                         });

class SetLayout : public GalleryTest {};

// Left and top of every open window, in twips.
std::vector<std::pair<int, int>> Positions(const std::vector<ImageWindow*>& images) {
    // Keeps the order of the list passed in, so comparing the result also checks which image went
    // into which cell.
    std::vector<std::pair<int, int>> out;
    for (ImageWindow* f : images) out.push_back({Twips(f).left(), Twips(f).top()});
    return out;
}

TEST_F(SetLayout, FirstSetFillsTheGridEdgeToEdge) {
    SetInnerSize(7700, 5700);
    Extract(6);
    EXPECT_EQ(form->Gallery()->setSize(), 6);
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 6));
    // Filled row by row from the left: the fifth image is in column 1 of row 1, at (2550, 2835).
    const std::vector<std::pair<int, int>> cells = {{0, 0},    {2550, 0},    {5100, 0},
                                                    {0, 2835}, {2550, 2835}, {5100, 2835}};
    EXPECT_EQ(Positions(Images()), cells);
    for (ImageWindow* f : Images()) {
        EXPECT_EQ(Twips(f).width(), 2550) << f->caption().toStdString();
        EXPECT_EQ(Twips(f).height(), 2835) << f->caption().toStdString();
        EXPECT_TRUE(f->isVisible());
    }
    // The last one opened is the active child.
    EXPECT_EQ(form->activeImageWindow(), Images().back());
    ExpectSetState(false, false);  // all six images in one set
}

TEST_F(SetLayout, MultipliedSetContinuesInRowsBelowTheVisibleArea) {
    seam.commandLine = "/3";
    SetInnerSize(7700, 5700);
    Extract(18);
    ASSERT_EQ(form->Gallery()->setSize(), 18);
    ASSERT_EQ(Images().size(), 18u);
    // The area is two rows high, so the rows from top 5670 on lie below it; the sixth starts at 5
    // x 2835 = 14175.
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 3; ++col) cells.push_back({col * 2550, row * 2835});
    EXPECT_EQ(Positions(Images()), cells);
}

TEST_F(SetLayout, ScrollBarsOfTheSetBeforeDoNotShrinkTheNextGrid) {
    seam.commandLine = "/3";
    SetInnerSize(7700, 5700);
    Extract(18);
    // Lets the pending layout events run, so that the scroll bars take their room before the width
    // is measured.
    QApplication::processEvents();  // rows below the visible area: scroll bars
    // 7650 is three cells of 2550. Below that, a grid cut from the visible width would get only 2
    // columns, so without this condition the checks that follow would prove nothing.
    ASSERT_LT(InnerTwips(form).width(), 7650) << "the bars take room from the visible area";

    Press(form, "actionViewDatabase");  // the same database again
    EXPECT_EQ(form->Gallery()->columns(), 3);
    EXPECT_EQ(form->Gallery()->rows(), 2);
    EXPECT_EQ(form->Gallery()->setSize(), 18);
    EXPECT_EQ(Captions(), SetCaptions(1, 18, 18));
}

TEST_F(SetLayout, RowsBeyondSixteenBitProductsGoWhereTheGridSays) {
    // One column of three rows, times five: fifteen rows, the last ones far
    // beyond 32767 twips from the top.
    seam.commandLine = "/5";
    // 3000 / 2550 cuts to 1 column and 8605 / 2835 = 3.03 to 3 rows; times five that makes 15
    // images.
    SetInnerSize(3000, 3 * 2835 + 100);
    Extract(15);
    ASSERT_EQ(form->Gallery()->columns(), 1);
    ASSERT_EQ(form->Gallery()->setSize(), 15);
    // Guards the indexing in the loop.
    ASSERT_EQ(Images().size(), 15u);
    for (int row = 1; row <= 15; ++row) {
        const ImageWindow* f = Images()[row - 1];
        EXPECT_EQ(Twips(f).left(), 0) << "row " << row;
        // Row 13 is the first past 32767, at 12 x 2835 = 34020; row 15 is at 39690.
        EXPECT_EQ(Twips(f).top(), (row - 1) * 2835) << "row " << row;
    }
}

}  // namespace
