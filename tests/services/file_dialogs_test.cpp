#include "platform/files.h"
#include "services/file_dialogs.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <climits>

#include <ostream>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

const QChar NUL(0);

QString Blanks() { return QString(PATH_MAX, QLatin1Char(' ')); }

class FileDialogsTest : public ::testing::Test {
protected:
    TestSeam test;
    SeamGuard guard{&test};
};

struct FilterCase {
    const char* name;
    std::optional<QString> filter;  // nullopt: omitted
    QString converted;
};

// Cases show by name in test listings.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterConversion : public FileDialogsTest,
                         public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterConversion, ReachesTheDialogInItsOwnFormat) {
    const FilterCase& c = GetParam();
    ShowOpenDialog(QString(), c.filter, QString());
    ShowSaveDialog(QString(), c.filter, QString(), QString());

    ASSERT_EQ(test.dialogs.size(), 2u);
    EXPECT_EQ(test.dialogs[0].request.lpstrFilter, c.converted);
    EXPECT_EQ(test.dialogs[1].request.lpstrFilter, c.converted);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterConversion,
    ::testing::Values(
        FilterCase{"OneEntry", QStringLiteral("Bitmaps (*.bmp)|*.bmp"),
                   QStringLiteral("Bitmaps (*.bmp)") + NUL + QStringLiteral("*.bmp") + NUL + NUL +
                       NUL},
        FilterCase{"TrailingBarGetsNoSecondOne", QStringLiteral("Bitmaps (*.bmp)|*.bmp|"),
                   QStringLiteral("Bitmaps (*.bmp)") + NUL + QStringLiteral("*.bmp") + NUL + NUL +
                       NUL},
        FilterCase{"SeveralEntriesAndPatterns",
                   QStringLiteral("All Diddle/DiddleBug databases|diddledb.pdb;doodledb.pdb|"
                                  "DiddleBug databases|diddlebugdb.pdb"),
                   QStringLiteral("All Diddle/DiddleBug databases") + NUL +
                       QStringLiteral("diddledb.pdb;doodledb.pdb") + NUL +
                       QStringLiteral("DiddleBug databases") + NUL +
                       QStringLiteral("diddlebugdb.pdb") + NUL + NUL + NUL},
        FilterCase{"Omitted", std::nullopt,
                   QStringLiteral("All Files (*.*)") + NUL + QStringLiteral("*.*") + NUL + NUL +
                       NUL},
        FilterCase{"ExplicitEmpty", QString(), QString(NUL) + NUL + NUL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogsTest, OpenFillsTheRequest) {
    QWidget owner;
    owner.show();
    owner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    ShowOpenDialog(std::nullopt, QStringLiteral("Bitmaps (*.bmp)|*.bmp"),
                   QStringLiteral("/work/Some Dir"));

    ASSERT_EQ(test.dialogs.size(), 1u);
    const OPENFILENAME& r = test.dialogs[0].request;
    EXPECT_FALSE(test.dialogs[0].save);
    EXPECT_EQ(r.lStructSize, 76u);
    EXPECT_EQ(r.hwndOwner, &owner);
    EXPECT_EQ(r.nFilterIndex, 1u);
    EXPECT_EQ(r.lpstrFile, NUL + Blanks());
    EXPECT_EQ(r.nMaxFile, uint32_t(PATH_MAX));
    EXPECT_EQ(r.lpstrInitialDir, QStringLiteral("/work/Some Dir"));
    EXPECT_EQ(r.lpstrTitle, QString());
    EXPECT_EQ(r.Flags, 0x1804u);
    EXPECT_TRUE(r.lpstrDefExt.isEmpty());
    EXPECT_TRUE(r.lpstrCustomFilter.isEmpty());
    EXPECT_TRUE(r.lpstrFileTitle.isEmpty());
    EXPECT_EQ(r.hInstance, nullptr);
    EXPECT_EQ(r.lpfnHook, nullptr);
}

TEST_F(FileDialogsTest, SaveFillsTheRequestWithTheProposedName) {
    ShowSaveDialog(std::nullopt, QStringLiteral("All files (*.*)|*.*|Bitmaps (*.bmp)|*.bmp"),
                   QStringLiteral("/"), QStringLiteral("12.bmp"));
    ShowSaveDialog(std::nullopt, std::nullopt, QStringLiteral("/"), QString());
    ShowSaveDialog(std::nullopt, std::nullopt, QStringLiteral("/"));

    ASSERT_EQ(test.dialogs.size(), 3u);
    const OPENFILENAME& r = test.dialogs[0].request;
    EXPECT_TRUE(test.dialogs[0].save);
    EXPECT_EQ(r.lStructSize, 76u);
    EXPECT_EQ(r.Flags, 0x6u);
    EXPECT_EQ(r.nFilterIndex, 1u);
    EXPECT_EQ(r.nMaxFile, uint32_t(PATH_MAX));
    EXPECT_EQ(r.lpstrFile, QStringLiteral("12.bmp") + NUL + Blanks());
    EXPECT_TRUE(r.lpstrDefExt.isEmpty());
    // An empty name and no name both start the buffer with the NUL.
    EXPECT_EQ(test.dialogs[1].request.lpstrFile, NUL + Blanks());
    EXPECT_EQ(test.dialogs[2].request.lpstrFile, NUL + Blanks());
}

TEST_F(FileDialogsTest, AnOmittedFolderIsTheCurrentOneAndAnEmptyOneStaysEmpty) {
    ShowOpenDialog();
    ShowOpenDialog(std::nullopt, std::nullopt, QString());
    ShowSaveDialog();
    ShowSaveDialog(std::nullopt, std::nullopt, QString());

    ASSERT_EQ(test.dialogs.size(), 4u);
    EXPECT_EQ(test.dialogs[0].request.lpstrInitialDir, CurDir());
    EXPECT_FALSE(CurDir().isEmpty());
    EXPECT_EQ(test.dialogs[1].request.lpstrInitialDir, QString());
    EXPECT_EQ(test.dialogs[2].request.lpstrInitialDir, CurDir());
    EXPECT_EQ(test.dialogs[3].request.lpstrInitialDir, QString());
    EXPECT_EQ(test.dialogs[0].request.lpstrTitle, QString());
}

TEST_F(FileDialogsTest, TheResultIsThePathAsChosenOrEmptyOnCancel) {
    test.dialogAnswers = {QStringLiteral("/Home/Ann/DiddleBugDB.pdb"), QString(),
                          QStringLiteral("/tmp/Picture"), QString()};

    EXPECT_EQ(ShowOpenDialog(), QStringLiteral("/Home/Ann/DiddleBugDB.pdb"));
    EXPECT_EQ(ShowOpenDialog(), QString());
    EXPECT_EQ(ShowSaveDialog(std::nullopt, std::nullopt, QString(), QStringLiteral("1.bmp")),
              QStringLiteral("/tmp/Picture"));
    EXPECT_EQ(ShowSaveDialog(std::nullopt, std::nullopt, QString(), QStringLiteral("1.bmp")),
              QString());
}

// A dialog that leaves text behind the path, or fails with a filled buffer.
class LeftoverSeam : public TestSeam {
public:
    int32_t result = 1;
    int32_t GetOpenFileNameA(OPENFILENAME* ofn) override {
        ofn->lpstrFile = QStringLiteral("/a/b.pdb") + NUL + QStringLiteral("older text") + NUL;
        return result;
    }
};

TEST(FileDialogResult, IsTheTextBeforeTheFirstNulAndNothingWhenTheDialogFails) {
    LeftoverSeam leftover;
    SeamGuard guard(&leftover);
    EXPECT_EQ(ShowOpenDialog(), QStringLiteral("/a/b.pdb"));
    leftover.result = 0;
    EXPECT_EQ(ShowOpenDialog(), QString());
}

}  // namespace
