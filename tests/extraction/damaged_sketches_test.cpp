// SPDX-License-Identifier: GPL-3.0-or-later
// Sketches the converter cannot write: the extraction goes on past them,
// its closing count names them, and each gets a placeholder in its cell,
// the first one too.
#include "mainwindow/main_window_fixture.h"

#include "support/text_windows.h"

namespace {

QString Report(int count) {
    return "BugBMP stand-in 1.0\nDatabase format: Compressed.  Total: " + QString::number(count) +
           " bitmap(s).\n";
}

struct DamagedCase {
    const char* name;
    int count;
    QList<int> damaged;  // the runs that write no image
    QString status;
    QString tip;         // the status bar's tool tip, below the status
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

QList<int> Evens(int upTo) {
    QList<int> out;
    for (int n = 2; n <= upTo; n += 2) out << n;
    return out;
}

class DamagedSketches : public MainWindowFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSketches, AreCountedAndShownAsPlaceholders) {
    const DamagedCase& c = GetParam();
    SetInnerSize(7700, 5700);  // 3 x 2 cells
    QStringList skip;
    for (int n : c.damaged) skip << QString::number(n);
    session().setConverter(WriteStandIn(Report(c.count), skip.join(' ')));
    session().setDatabase(Database("diddlebugdb.pdb", 1));  // the stand-in lists the count
    form->ExtractDatabase();

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(form->session().imageCount(), c.count);
    EXPECT_EQ(StatusText(form), c.status);
    EXPECT_EQ(statuses.last(), c.status) << "the set shown after it leaves the count";
    EXPECT_EQ(Strip(form)->toolTipText(), c.status + "\n" + c.tip);

    // Loaded, the first set whole: a placeholder for each damaged sketch.
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(MenuOn(form, MenuKind::Tools));
    EXPECT_TRUE(ButtonOn(form, "actionViewDatabase"));
    const int last = std::min(6, c.count);
    ASSERT_EQ(Captions(), SetCaptions(1, last, c.count));
    for (int n = 1; n <= last; ++n) {
        ImageWindow* f = Images()[n - 1];
        const bool damaged = c.damaged.contains(n);
        EXPECT_EQ(f->view()->PlaceholderText(),
                  damaged ? "Sketch " + QString::number(n) + " is damaged" : QString()) << n;
        EXPECT_EQ(f->Picture().isNull(), damaged) << n;
        EXPECT_EQ(On(f, "actionOpenImage"), !damaged) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, DamagedSketches,
    ::testing::Values(
        DamagedCase{"TheFirst", 3, {1}, "2 image(s) extracted from database, 1 damaged (1).",
                    "Damaged sketches: 1."},
        DamagedCase{"OneOfMany", 200, {4}, "199 image(s) extracted from database, 1 damaged (4).",
                    "Damaged sketches: 4."},
        DamagedCase{"FiveNamedOfTwelve", 40, {4, 9, 17, 20, 31, 33, 34, 35, 36, 38, 39, 40},
                    "28 image(s) extracted from database, 12 damaged (4, 9, 17, 20, 31, ...).",
                    "Damaged sketches: 4, 9, 17, 20, 31, 33-36, 38-40."},
        DamagedCase{"All", 5, {1, 2, 3, 4, 5},
                    "0 image(s) extracted from database, 5 damaged (1-5).",
                    "Damaged sketches: 1-5."},
        DamagedCase{"TheRestOfACutOffBackup", 250, [] { QList<int> l; for (int n = 178; n <= 250; ++n) l << n; return l; }(),
                    "177 image(s) extracted from database, 73 damaged (178-250).",
                    "Damaged sketches: 178-250."},
        // Fifteen to a line, so the tip stays on the screen.
        DamagedCase{"ManyApart", 70, Evens(70),
                    "35 image(s) extracted from database, 35 damaged (2, 4, 6, 8, 10, ...).",
                    "Damaged sketches: 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,\n"
                    "32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60,\n"
                    "62, 64, 66, 68, 70."}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup copied badly: the file ends inside sketch 178 of 250. The whole
// sketches are shown, the cut ones are damaged, and the database is one
// that was read: in the caption and the recent list.
TEST_F(MainWindowFixture, ACutOffBackupShowsItsWholeSketches) {
    SetInnerSize(7700, 5700);
    const auto sketches = fixtures::PatternSketches(250);
    auto bytes = fixtures::MakeDiddleBugDB(sketches);
    const size_t at = 78 + 8 * 177;
    const size_t start178 = (size_t(bytes[at]) << 24) | (size_t(bytes[at + 1]) << 16) |
                            (size_t(bytes[at + 2]) << 8) | size_t(bytes[at + 3]);
    bytes.resize(start178 + 10);
    session().setDatabase(WriteDatabase("palm/DiddleBugDB.pdb", bytes));
    form->ExtractDatabase();

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_TRUE(OpenTextWindows().empty());
    EXPECT_EQ(StatusText(form), "177 image(s) extracted from database, 73 damaged (178-250).");
    EXPECT_EQ(form->session().imageCount(), 250);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + session().database() + "]");
    EXPECT_EQ(form->RecentDatabases().value(0), session().database());
    EXPECT_TRUE(QFile::exists(session().workDir() + "/177.bmp"));
    EXPECT_FALSE(QFile::exists(session().workDir() + "/178.bmp"));
    ExpectImages({sketches.begin(), sketches.begin() + 177});
    ASSERT_EQ(Captions(), SetCaptions(1, 6, 250));
    EXPECT_TRUE(On(form, "actionViewDatabase"));
}

}  // namespace
