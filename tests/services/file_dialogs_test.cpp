// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/file_dialogs.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

namespace {

class FileDialogsTest : public ::testing::Test {
protected:
    TestSeam test;
    // Declared after the seam whose address it takes, so it is destroyed first and never outlives
    // it.
    SeamGuard guard{&test};
};

// The name first, then the patterns in parentheses: the form in which the
// dialog shows only the name.
TEST(DialogFilter, IsTheNameAndThePatternsInQtsForm) {
    // Parentheses already in the name don't stand in for the patterns: these are still added in a
    // pair of their own.
    EXPECT_EQ(DialogFilter("Bitmaps (*.bmp)", "*.bmp"), "Bitmaps (*.bmp) (*.bmp)");
    EXPECT_EQ(DialogFilter("All Diddle/DiddleBug databases", "diddledb.pdb doodledb.pdb"),
              "All Diddle/DiddleBug databases (diddledb.pdb doodledb.pdb)");
}

TEST_F(FileDialogsTest, TheRequestReachesTheSeamAsGiven) {
    const QStringList filters = {DialogFilter("All files (*.*)", "*"),
                                 DialogFilter("Bitmaps (*.bmp)", "*.bmp")};
    ShowOpenDialog(QString(), QStringLiteral("/work/Some Dir"), filters);
    ShowSaveDialog(QStringLiteral("Keep"), QStringLiteral("/"), filters, QStringLiteral("12.bmp"));

    // An assertion that stops the test, since the lines below index both entries.
    ASSERT_EQ(test.dialogs.size(), 2u);
    const TestSeam::Dialog& open = test.dialogs[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.title, QString());
    EXPECT_EQ(open.folder, QStringLiteral("/work/Some Dir"));
    EXPECT_EQ(open.filters, filters);
    const TestSeam::Dialog& save = test.dialogs[1];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.title, QStringLiteral("Keep"));
    EXPECT_EQ(save.folder, QStringLiteral("/"));
    EXPECT_EQ(save.filters, filters);
    EXPECT_EQ(save.proposedName, QStringLiteral("12.bmp"));
}

// Open and save dialogs take their answers from one list, in the order of the calls; an empty
// string plays the cancel.
TEST_F(FileDialogsTest, TheResultIsThePathAsChosenOrEmptyOnCancel) {
    test.dialogAnswers = {QStringLiteral("/Home/Ann/DiddleBugDB.pdb"), QString(),
                          QStringLiteral("/tmp/Picture"), QString()};

    EXPECT_EQ(ShowOpenDialog(QString(), QString(), {}), QStringLiteral("/Home/Ann/DiddleBugDB.pdb"));
    EXPECT_EQ(ShowOpenDialog(QString(), QString(), {}), QString());
    // The chosen path comes back without a suffix, although the proposed name ends in .bmp:
    // nothing is appended.
    EXPECT_EQ(ShowSaveDialog(QString(), QString(), {}, QStringLiteral("1.bmp")),
              QStringLiteral("/tmp/Picture"));
    // A cancelled save gives an empty result and doesn't fall back on the proposed 1.bmp.
    EXPECT_EQ(ShowSaveDialog(QString(), QString(), {}, QStringLiteral("1.bmp")), QString());
}

}  // namespace
