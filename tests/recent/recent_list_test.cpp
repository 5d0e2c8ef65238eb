// SPDX-License-Identifier: GPL-3.0-or-later
// The recent list of the Database menu and the last database: what the
// load shows, what an extraction adds and writes, and the entries'
// own commands.
#include "support/settings_fixture.h"

#include "gallery/image_window.h"
#include "platform/msgbox.h"

#include <QAction>

namespace {

const QString kChoose = "Please choose a Diddle or DiddleBug database.";

using RecentListTest = SettingsTest;

// The first slot doubles as the placeholder: with nothing stored it carries the menu's title text
// and is disabled, while the other four are hidden.
TEST_F(RecentListTest, EmptyStoreShowsTheDisabledPlaceholderOnly) {
    Load();
    EXPECT_EQ(Caption(form, RecentAction(1)), "Recent Databases");
    EXPECT_FALSE(On(form, RecentAction(1)));
    EXPECT_EQ(RecentVisible(), std::vector<bool>({true, false, false, false, false}));
}

TEST_F(RecentListTest, StoredEntriesBecomeCaptionsAndEmptySlotsHide) {
    // A gap only an edited store can make.
    Arrange({{"RecDiddleBase_01", "/palm/a/diddlebugdb.pdb"},
             {"RecDiddleBase_03", "/palm/c/diddledb.pdb"}});
    Load();
    // Entries are not moved up to close the gap: the third stays number 3, and an empty slot keeps
    // its bare number as caption and is hidden.
    EXPECT_EQ(RecentCaptions(), QStringList({"&1 /palm/a/diddlebugdb.pdb", "&2 ",
                                             "&3 /palm/c/diddledb.pdb", "&4 ", "&5 "}));
    EXPECT_EQ(RecentVisible(), std::vector<bool>({true, false, true, false, false}));
    EXPECT_TRUE(On(form, RecentAction(1)));
    EXPECT_TRUE(On(form, RecentAction(3)));
}

TEST_F(RecentListTest, FirstDatabaseTakesThePlaceholdersPlace) {
    Load();
    const QString db = Database("palm/diddlebugdb.pdb");
    // Set before the press, because the file dialog asks for its answer during it.
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");

    // Fatal, since the list checks below mean little if the extraction did not run.
    ASSERT_EQ(StatusText(form), "2 image(s) extracted from database.");
    EXPECT_EQ(RecentCaptions(), QStringList({"&1 " + db, "&2 ", "&3 ", "&4 ", "&5 "}));
    EXPECT_TRUE(On(form, RecentAction(1)));
    EXPECT_EQ(RecentVisible(), std::vector<bool>({true, false, false, false, false}));
    // All five together, then the last database.
    EXPECT_EQ(seam.writtenKeys(),
              QStringList({"RecDiddleBase_01", "RecDiddleBase_02", "RecDiddleBase_03",
                           "RecDiddleBase_04", "RecDiddleBase_05", "LastDiddleBase"}));
    // Unused slots are written as empty strings, which Stored tells apart from a key that is
    // absent.
    EXPECT_EQ(StoredRecent(), QStringList({db, "", "", "", ""}));
    EXPECT_EQ(Stored("LastDiddleBase"), db);
}

// Starts with a full list whose first entry is also the last database. Only the paths are stored;
// the files do not exist until a test creates them with Database, so an entry is dead unless the
// test says otherwise.
class FullListTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Index and slot differ by one: paths[0] is db1 and sits in RecDiddleBase_01.
        for (int n = 0; n < 5; ++n) paths << Path("db" + QString::number(n + 1) + "/diddlebugdb.pdb");
        std::map<QString, QString> stored = {{"LastDiddleBase", paths[0]}};
        for (int n = 0; n < 5; ++n) stored["RecDiddleBase_0" + QString::number(n + 1)] = paths[n];
        Arrange(stored);
    }
    // Builds the captions expected for a list in slot order: a list of "/x" and "/y" gives "&1 /x"
    // and "&2 /y".
    QStringList Captions(const QStringList& list) const {
        QStringList out;
        for (int n = 0; n < list.size(); ++n) out << "&" + QString::number(n + 1) + " " + list[n];
        return out;
    }
    QStringList paths;
};

// Choosing a database that is already listed does not move it to the front. Only db3 gets a file,
// since it is the only entry pressed.
TEST_F(FullListTest, ListedDatabaseKeepsItsPlaceAndOnlyTheLastChanges) {
    Database("db3/diddlebugdb.pdb");
    Load();
    Press(form, RecentAction(3));

    EXPECT_EQ(session().database(), paths[2]);
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
    EXPECT_EQ(RecentCaptions(), Captions(paths));
    // The five list keys are not written again when the order has not changed. What Arrange stored
    // does not count as a write.
    EXPECT_EQ(seam.writtenKeys(), QStringList{"LastDiddleBase"});
    EXPECT_EQ(StoredRecent(), paths);
    EXPECT_EQ(Stored("LastDiddleBase"), paths[2]);
}

TEST_F(FullListTest, SixthDatabasePushesOutTheFifth) {
    Load();
    const QString sixth = Database("db6/diddlebugdb.pdb");
    seam.dialogAnswers = {sixth};
    Press(form, "actionOpenDatabase");

    // The new path goes to the front and the others move down one slot, so paths[4], once in slot
    // 5, has no place left.
    const QStringList expected = {sixth, paths[0], paths[1], paths[2], paths[3]};
    EXPECT_EQ(RecentCaptions(), Captions(expected));
    EXPECT_EQ(RecentVisible(), std::vector<bool>(5, true));
    EXPECT_EQ(StoredRecent(), expected);
    EXPECT_EQ(Stored("LastDiddleBase"), sixth);
}

// None of the five files exists here, so pressing the second entry meets a missing database. The
// entry is neither removed from the menu nor from the store, and the current database stays as it
// was.
TEST_F(FullListTest, DeletedEntryGivesTheMessageAndStays) {
    Load();
    const QString before = session().database();
    Press(form, RecentAction(2));

    // Fatal, because the first message is read right after.
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt,
              "The database:\n\"" + paths[1] + "\"\ndoes not exist anymore.");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
    EXPECT_EQ(RecentCaptions(), Captions(paths));
    EXPECT_EQ(session().database(), before);
    EXPECT_TRUE(seam.writes.empty());
    EXPECT_TRUE(seam.starts.empty());  // nothing extracted
}

// Where an extraction fails decides whether the database was listed.
enum class Content { Database, CutShort, NoDatabase };

// One file offered through the dialog: its path relative to the test folder, what is in it,
// whether it must end up in the list, and the status text expected afterwards.
struct FailureCase {
    const char* name;
    const char* file;
    Content content;
    bool listed;
    const char* status;
};
// GoogleTest finds this overload through the namespace of the argument's type, and prints the
// case's name instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailureCases[] = {
    // Its content is what counts, not its name.
    {"RenamedDatabaseIsListed", "palm/notes.pdb", Content::Database, true,
     "2 image(s) extracted from database."},
    // No database under a database's name is refused before anything changes.
    {"NoDatabaseIsNotListed", "palm/diddlebugdb.pdb", Content::NoDatabase, false,
     "Please choose a Diddle or DiddleBug database."},
    // A database BugBMP cannot read: the listing gives no count.
    {"UnreadableDatabaseIsListed", "palm/diddlebugdb.pdb", Content::CutShort, true,
     "No images extracted from database because of an error."},
};

class RecentListFailureTest : public SettingsTest,
                              public ::testing::WithParamInterface<FailureCase> {};

// The list and the last database are updated once the content passes as a database, without
// waiting for the extraction to succeed. So the cut short database is listed although it yields no
// images, while the file without a database leaves menu and store untouched.
TEST_P(RecentListFailureTest, ListedOnlyPastTheFirstCheck) {
    const FailureCase& c = GetParam();
    const QString db = Path(c.file);
    if (c.content == Content::Database) Database(c.file);
    if (c.content == Content::CutShort) {
        // A whole header, but its first record starts inside it.
        auto bytes = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3));
        // The first record's start is stored at byte 78, right behind the header; 40 points back
        // into the header.
        fixtures::PutU32(bytes, 78, 40);
        WriteDatabase(c.file, bytes);
    }
    // A single byte is too short to hold a header, whatever the file is called.
    if (c.content == Content::NoDatabase) WriteDatabase(c.file, {'x'});
    Load();
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");

    EXPECT_EQ(StatusText(form), c.status);
    if (c.listed) {
        EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
        EXPECT_EQ(StoredRecent(), QStringList({db, "", "", "", ""}));
        EXPECT_EQ(Stored("LastDiddleBase"), db);
    } else {
        EXPECT_EQ(Caption(form, RecentAction(1)), "Recent Databases");
        EXPECT_FALSE(On(form, RecentAction(1)));
        EXPECT_TRUE(seam.writes.empty());
        // No key at all, as opposed to one written with an empty value.
        EXPECT_EQ(Stored("LastDiddleBase"), "<absent>");
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, RecentListFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored path longer than any path can be (4096 bytes) names no file:
// it is dropped as it is read, also the last database. Bytes count, not
// characters.
TEST_F(RecentListTest, EntriesLongerThanAPathAreDroppedWhenRead) {
    const QString longest = "/" + QString(4095, 'a');              // 4096 bytes: a path still
    const QString oneOver = "/" + QString(4096, 'b');              // 4097 bytes
    // Each of these characters takes two bytes in UTF-8: 1 + 2 * 2048 = 4097. Counted in
    // characters the path would be well under the limit and would wrongly stay.
    const QString wide = "/" + QString(2048, QChar(0x00FC));      // 2048 characters, 4097 bytes
    const QString huge = "/" + QString(10 * 1000 * 1000, 'c');     // 10 MB
    Arrange({{"RecDiddleBase_01", longest},
             {"RecDiddleBase_02", oneOver},
             {"RecDiddleBase_03", wide},
             {"RecDiddleBase_04", huge},
             {"RecDiddleBase_05", "/palm/diddlebugdb.pdb"},
             {"LastDiddleBase", huge}});
    Load();
    // Dropped entries leave empty slots, so the fifth keeps its number instead of moving up to the
    // second.
    EXPECT_EQ(RecentCaptions(),
              QStringList({"&1 " + longest, "&2 ", "&3 ", "&4 ", "&5 /palm/diddlebugdb.pdb"}));
    EXPECT_EQ(RecentVisible(), std::vector<bool>({true, false, false, false, true}));
    // The oversized last database counts as none: no path in the session, a plain title and the
    // request to choose one.
    EXPECT_EQ(session().database(), QString());
    EXPECT_EQ(form->windowTitle(), "Skribbon");
    EXPECT_EQ(StatusText(form), kChoose);
}

// An "&" in a path is part of the path: the caption and the store keep it
// as it is, and the menu shows it instead of making an access key of it.
TEST_F(RecentListTest, AmpersandInAPathIsShownAndKept) {
    Load();
    const QString db = Database("tom & jerry/R&D/diddlebugdb.pdb");
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");

    QString shown = db;
    // Qt shows "&&" in a menu text as one "&". Only the path is doubled; the "&" before the number
    // stays single, as it makes the digit the access key.
    shown.replace("&", "&&");
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
    // The raw text holds the doubled form, while Caption gives the single one: "&1 /R&&D" against
    // "&1 /R&D".
    EXPECT_EQ(Action(form, RecentAction(1))->text(), "&1 " + shown);
    EXPECT_EQ(Stored("RecDiddleBase_01"), db);

    // The entry opens that very path, also after a restart.
    Restart();
    // Read back from the store now. Had the doubled form been stored, the path would come back
    // changed and name no file.
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
    EXPECT_EQ(Action(form, RecentAction(1))->text(), "&1 " + shown);
    Press(form, RecentAction(1));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seam.messages.empty()) << seam.messages.front().prompt.toStdString();
    EXPECT_EQ(session().database(), db);
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
}

TEST_F(RecentListTest, NewImageWindowShowsTheListAsItStands) {
    Arrange({{"RecDiddleBase_01", "/palm/a&b/diddlebugdb.pdb"}});
    Load();
    const QString db = Database("palm/diddlebugdb.pdb");
    // Puts the path into the list without extracting: the session takes the database and the
    // update places it in front, moving the stored entry to slot 2.
    session().setDatabase(db);
    form->UpdateRecentList();

    auto* image = new ImageWindow(*form->Gallery());
    image->showInArea();
    ASSERT_EQ(MenuOf(image, MenuKind::Data), MenuOf(form, MenuKind::Data)) << "one Database menu";
    for (int n = 1; n <= 5; ++n) {
        // Two entries are in the list by now, so slots 1 and 2 are shown and enabled and 3 to 5
        // are neither.
        EXPECT_EQ(Shown(image, RecentAction(n)), n <= 2) << n;
        EXPECT_EQ(On(image, RecentAction(n)), n <= 2) << n;
    }
    EXPECT_EQ(Caption(image, RecentAction(1)), "&1 " + db);
    EXPECT_EQ(Caption(image, RecentAction(2)), "&2 /palm/a&b/diddlebugdb.pdb");
    image->close();
}

// The last database at start: offered for View when its file is there.
struct LastDatabaseCase {
    const char* name;
    const char* stored;  // relative to the test folder; "" for none
    bool exists;
};
void PrintTo(const LastDatabaseCase& c, std::ostream* os) { *os << c.name; }

const LastDatabaseCase kLastDatabaseCases[] = {
    {"None", "", false},
    {"Gone", "palm/diddlebugdb.pdb", false},
    {"Exists", "palm/diddlebugdb.pdb", true},
};

class LastDatabaseTest : public SettingsTest,
                         public ::testing::WithParamInterface<LastDatabaseCase> {};

// A stored path whose file is gone still becomes the session's database and stays in the store.
// Only what is offered depends on the file: the View command and its button, the title and the
// status text.
TEST_P(LastDatabaseTest, StartOffersItForViewOnlyWhenItExists) {
    const LastDatabaseCase& c = GetParam();
    // Tests the first character, so "" gives a null string and Path is not asked for an empty
    // name.
    const QString stored = *c.stored ? Path(c.stored) : QString();
    // Without a path nothing is arranged, so the key is absent, as the last check expects.
    if (!stored.isEmpty()) Arrange({{"LastDiddleBase", stored}});
    if (c.exists) Database(c.stored);
    Load();

    EXPECT_EQ(session().database(), stored);
    EXPECT_EQ(On(form, "actionViewDatabase"), c.exists);
    EXPECT_EQ(ButtonOn(form, "actionViewDatabase"), c.exists);
    EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase"));
    EXPECT_EQ(form->windowTitle(), c.exists ? "Skribbon - [" + stored + "]" : QString("Skribbon"));
    EXPECT_EQ(StatusText(form),
              c.exists ? "Database > View (Ctrl+V) shows " + QFileInfo(stored).fileName() + "." : kChoose);
    // Nothing is extracted at start, and the stored value stays.
    EXPECT_TRUE(seam.starts.empty());
    // The work directory has no entries, which confirms that the start left no images there.
    EXPECT_EQ(Entries(session().workDir()), QStringList());
    EXPECT_EQ(Stored("LastDiddleBase"), stored.isEmpty() ? QString("<absent>") : stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastDatabaseTest, ::testing::ValuesIn(kLastDatabaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
