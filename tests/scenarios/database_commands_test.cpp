// SPDX-License-Identifier: GPL-3.0-or-later
// The Database commands started from an image window's own menu while its
// images are shown, with the message boxes and file dialogs they bring up:
// each closes the windows whose menu started it.
#include "scenarios/scenario_fixture.h"

#include "support/text_windows.h"

#include <QPointer>

namespace {

const char* const kNoImages = "No images extracted from database because of an error.";

// The Database menu of the active image window, then one of its items.
Person& FromImageWindowDatabaseMenu(Person& p, MainWindow* form, Qt::Key item) {
    return p.Press(form, Qt::Key_D, Qt::AltModifier).PressInMenu(item);
}

TEST_F(ScenarioTest, RecentEntryWhoseExtractionFailsShowsItsMessageAndNoWindow) {
    const QString good = Database("palm/diddlebugdb.pdb", 8);
    // A whole header, but a record that starts inside it.
    auto broken = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3));
    fixtures::PutU32(broken, 78, 40);
    const QString bad = WriteDatabase("notes/diddlebugdb.pdb", broken);
    Start({good, bad}, good);

    QString text;
    Person p;
    ViewFirstSet(p, 8);
    FromImageWindowDatabaseMenu(p, form, Qt::Key_2)
        .AnswerMessage(Qt::Key_Return, &text)
        .WaitUntil("the failure", [&] { return StatusText(form) == kNoImages; });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    EXPECT_TRUE(text.startsWith("Skribbon could not get output from BugBMP reading")) << text.toStdString();
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + bad + "]");
    EXPECT_EQ(BarMenus(), QStringList({"&Database", "&Tools", "&Window", "&Help"}));
    EXPECT_FALSE(On(form, "actionViewDatabase")) << "View";
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase"));
    EXPECT_TRUE(ButtonsEnabled(kImageCommands, false));
    EXPECT_EQ(Caption(form, RecentAction(2)), "&2 " + bad) << "already listed";
    ASSERT_EQ(seam.starts.size(), 10u) << "listing, 8 images, listing";
    // The report, in a text window of its own beside the main window.
    ASSERT_EQ(OpenTextWindows().size(), 1u);
    TextWindow* report = OpenTextWindows().front();
    EXPECT_EQ(report->windowTitle(), "~sk_temp.out - Skribbon");
    EXPECT_TRUE(report->toPlainText().contains("bugbmp: ")) << report->toPlainText().toStdString();
    delete report;
}

// A hundred sketches are a hundred images, with no word about it.
TEST_F(ScenarioTest, RecentEntryOfAHundredSketchesShowsAllOfThem) {
    const QString good = Database("palm/diddlebugdb.pdb", 8);
    const QString hundred = Database("full/diddlebugdb.pdb", 100);
    Start({good, hundred}, good);

    Person p;
    ViewFirstSet(p, 8);
    FromImageWindowDatabaseMenu(p, form, Qt::Key_2)
        .WaitUntil("the first set of 100", [&] { return Captions() == SetCaptions(1, 6, 100); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(StatusText(form), "100 image(s) extracted from database.");
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + hundred + "]");
    ExpectSetShown(1, 6, 100);
    EXPECT_TRUE(QFile::exists(session().workDir() + "/100.bmp"));
}

// A recent entry that cannot be opened is told so; the shown images, the
// caption, the status and the entry itself stay.
struct RefusedRecentEntry {
    const char* name;
    bool written;          // false: the file is gone
    const char* message;   // what follows the path
};
void PrintTo(const RefusedRecentEntry& c, std::ostream* os) { *os << c.name; }

class RefusedRecentEntryTest : public ScenarioTest,
                               public ::testing::WithParamInterface<RefusedRecentEntry> {};

TEST_P(RefusedRecentEntryTest, LeavesTheImagesShown) {
    const RefusedRecentEntry& c = GetParam();
    const QString good = Database("palm/diddlebugdb.pdb", 8);
    const QString entry = c.written ? NotADatabase("notes/diddlebugdb.pdb") : Path("gone/diddlebugdb.pdb");
    Start({good, entry}, good);

    QString text;
    Person p;
    ViewFirstSet(p, 8);
    FromImageWindowDatabaseMenu(p, form, Qt::Key_2).AnswerMessage(Qt::Key_Return, &text);
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    const QString head = c.written ? "The file:\n\"" : "The database:\n\"";
    EXPECT_EQ(text, head + entry + "\"\n" + c.message);
    ExpectSetShown(1, 6, 8);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + good + "]");
    EXPECT_EQ(StatusText(form), "8 image(s) extracted from database.");
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + good);
    EXPECT_EQ(Caption(form, RecentAction(2)), "&2 " + entry) << "the entry stays";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedRecentEntryTest,
    ::testing::Values(RefusedRecentEntry{"Gone", false, "does not exist anymore."},
                      RefusedRecentEntry{"NotADatabase", true, "is not a Diddle or DiddleBug database."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenarioTest, OpenFromAnImageWindowMenuShowsTheChosenDatabase) {
    const QString first = Database("palm/diddlebugdb.pdb", 8);
    const QString second = Database("other/DiddleBugDB.pdb", 4);
    Start({first}, first);

    QPointer<ImageWindow> old;
    Person p;
    ViewFirstSet(p, 8)
        .Do("remember a window", [&] { old = Images().back(); });
    FromImageWindowDatabaseMenu(p, form, Qt::Key_O)
        .ChooseFile(second)
        .WaitUntil("the other database", [&] { return Captions() == SetCaptions(1, 4, 4); })
        .WaitUntil("the old windows gone", [&] { return old.isNull(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    ExpectSetShown(1, 4, 4);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + second + "]");
    EXPECT_EQ(StatusText(form), "4 image(s) extracted from database.");
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + second);
    EXPECT_EQ(Caption(form, RecentAction(2)), "&2 " + first);
    // The image windows carry the new list too.
    EXPECT_EQ(Caption(Images().front(), RecentAction(1)), "&1 " + second);
}

TEST_F(ScenarioTest, ViewFromAnImageWindowMenuExtractsTheDatabaseAgain) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);

    QPointer<ImageWindow> old;
    Person p;
    ViewFirstSet(p, 8)
        .Do("remember a window", [&] { old = Images().back(); })
        .Do("a sketch changes on the handheld", [&] {
            EXPECT_TRUE(fixtures::WriteFile(
                db.toStdString(), fixtures::MakeDiddleBugDB(fixtures::PatternSketches(9))));
        });
    FromImageWindowDatabaseMenu(p, form, Qt::Key_V)
        .WaitUntil("the database read again", [&] { return Captions() == SetCaptions(1, 6, 9); })
        .WaitUntil("the old windows gone", [&] { return old.isNull(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    ExpectSetShown(1, 6, 9);
    EXPECT_EQ(StatusText(form), "9 image(s) extracted from database.");
}

}  // namespace
