// Databases opened from outside the program: named on the command line
// ("skribbon FILE", "skribbon /N FILE") or dropped on a window. Either way
// they open as Database > Open would, with its refusals and messages; and
// every way in, the recent list and View among them, looks at the content.
#include "form1_fixture.h"

#include "gallery/frmimage.h"
#include "support/image_windows.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

struct ArgumentsCase {
    const char* name;
    QStringList arguments;
    const char* file;  // relative to the current folder; "" for none
};
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class StartDatabaseTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartDatabaseTest, NamesTheFileToOpen) {
    const ArgumentsCase& c = GetParam();
    const QString expected = *c.file ? QDir::current().absoluteFilePath(c.file) : QString();
    EXPECT_EQ(StartDatabase(c.arguments), expected);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartDatabaseTest,
    ::testing::Values(ArgumentsCase{"None", {}, ""},
                      ArgumentsCase{"LoneMultiplier", {"/3"}, ""},
                      ArgumentsCase{"LoneNoMultiplier", {"/6"}, ""},
                      ArgumentsCase{"File", {"palm/diddlebugdb.pdb"}, "palm/diddlebugdb.pdb"},
                      ArgumentsCase{"MultiplierAndFile", {"/2", "a b/diddledb.pdb"}, "a b/diddledb.pdb"},
                      ArgumentsCase{"TwoFiles", {"a.pdb", "b.pdb"}, ""},
                      ArgumentsCase{"FileThenMultiplier", {"diddledb.pdb", "/2"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class OpenFromOutsideTest : public Form1Test {
public:
    // The main window as a start with these arguments shows it.
    void Restart(const QStringList& arguments) {
        DeleteMainWindow(form);
        seam.arguments = arguments;
        ShowForm1();
        form = TheForm1();
    }
    static std::unique_ptr<QMimeData> Files(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& p : paths) urls << (p.contains(':') ? QUrl(p) : QUrl::fromLocalFile(p));
        data->setUrls(urls);
        return data;
    }
    // Drags data over a widget and drops it there; true when it was taken.
    static bool Drop(QWidget* target, const QMimeData* data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    }
};

TEST_F(OpenFromOutsideTest, TheCommandLineFileOpensOnceTheWindowIsUp) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    Restart({db});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ImageCount, 0) << "not before the window is shown and idle";
    RunPostedCommands();
    EXPECT_EQ(form->ImageCount, 3);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));
    EXPECT_EQ(form->mnuData->ItemCaption(11), "&1 " + db);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + db + "]");
}

TEST_F(OpenFromOutsideTest, TheCommandLineMultiplierStillCountsBeforeAFile) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    Restart({db});
    RunPostedCommands();
    const int single = form->SetSize;
    ASSERT_GT(single, 0);
    Restart({"/3", db});
    seam.commandLine = "/3 " + db;
    RunPostedCommands();
    EXPECT_EQ(form->SetSize, 3 * single);
}

struct RefusalCase {
    const char* name;
    const char* file;
    const char* message;  // its first line
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CommandLineRefusalTest : public OpenFromOutsideTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CommandLineRefusalTest, SaysWhatOpenWouldSay) {
    const RefusalCase& c = GetParam();
    const QString path = Path(c.file);
    if (QString(c.file).startsWith("there"))
        WriteDatabase(c.file, fixtures::MakeDiddleDB(fixtures::PatternSketches(1), "DoodleDB"));
    Restart({path});
    RunPostedCommands();
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].prompt.startsWith(c.message)) << seam.messages[0].prompt.toStdString();
    EXPECT_TRUE(ImageWindows(form).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CommandLineRefusalTest,
    ::testing::Values(
        RefusalCase{"Missing", "gone/diddlebugdb.pdb", "The database:\r\n\""},
        RefusalCase{"NotSupported", "there/sketches.pdb",
                    "This database is currently not supported by BugBMP."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFromOutsideTest, ADatabaseDroppedOnTheMainWindowOrAPictureOpens) {
    const QString first = Database("palm/DiddleBugDB.pdb", 3);
    const QString second = Database("other/diddlebugdb.pdb", 2);
    ASSERT_TRUE(Drop(form, Files({first}).get()));
    EXPECT_EQ(form->ImageCount, 0) << "the drop ends before the database opens";
    RunPostedCommands();
    ASSERT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));

    frmImage* picture = ImageWindows(form).front();
    ASSERT_TRUE(Drop(picture, Files({second}).get()));
    RunPostedCommands();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 2, 2));
    EXPECT_EQ(CurrentDatabase, second);
}

TEST_F(OpenFromOutsideTest, AnythingButOneFileDroppedIsIgnored) {
    const QString db = Database("palm/diddlebugdb.pdb", 1);
    QDir().mkpath(Path("folder/diddledb.pdb"));
    for (const QStringList& paths : {QStringList{db, db}, QStringList{Path("folder/diddledb.pdb")}, QStringList{"/dev/zero"},
                                     QStringList{"https://example.org/diddlebugdb.pdb"}}) {
        EXPECT_FALSE(Drop(form, Files(paths).get())) << paths.join(' ').toStdString();
    }
    auto text = std::make_unique<QMimeData>();
    text->setText(db);
    EXPECT_FALSE(Drop(form, text.get())) << "a path as text";
    RunPostedCommands();
    EXPECT_EQ(CurrentDatabase, QString());
    EXPECT_TRUE(seam.starts.empty());
}

// Every way a path comes in takes the same look at the file: a renamed
// backup opens, bytes under a database's name are refused and change
// nothing.
struct WayIn {
    const char* name;
    // Readies the way for the path (before the state is taken), then takes it.
    std::function<void(OpenFromOutsideTest&, const QString&)> ready;
    std::function<void(OpenFromOutsideTest&, const QString&)> take;
};
void PrintTo(const WayIn& c, std::ostream* os) { *os << c.name; }

class WayInTest : public OpenFromOutsideTest, public ::testing::WithParamInterface<WayIn> {};

TEST_P(WayInTest, LooksAtTheContent) {
    const WayIn& way = GetParam();
    const QString backup = Database("palm/sketches.bin", 3);
    const QString bytes = WriteDatabase("palm/diddlebugdb.pdb", std::vector<uint8_t>(3000, 0x3C));

    way.ready(*this, bytes);
    const QString captionBefore = form->windowTitle();
    const QStringList recentBefore = {form->mnuData->ItemCaption(11), form->mnuData->ItemCaption(12)};
    way.take(*this, bytes);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt,
              "The file:\r\n\"" + bytes + "\"\r\nis not a Diddle or DiddleBug database.");
    EXPECT_EQ(form->windowTitle(), captionBefore);
    EXPECT_EQ(QStringList({form->mnuData->ItemCaption(11), form->mnuData->ItemCaption(12)}), recentBefore);
    EXPECT_TRUE(WorkDirFiles().isEmpty());

    seam.messages.clear();
    way.ready(*this, backup);
    way.take(*this, backup);
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(CurrentDatabase, backup);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WayInTest,
    ::testing::Values(
        WayIn{"Open", [](auto&, const QString&) {},
              [](auto& t, const QString& p) {
                  t.seam.dialogAnswers = {p};
                  t.form->mnuDataItem_Click(1);
              }},
        WayIn{"RecentEntry",
              [](auto& t, const QString& p) {
                  t.form->mnuData->SetItemCaption(12, "&2 " + p);
                  t.form->mnuData->SetItemVisible(12, true);
              },
              [](auto& t, const QString&) { t.form->mnuDataItem_Click(12); }},
        WayIn{"View", [](auto&, const QString& p) { CurrentDatabase = p; },
              [](auto& t, const QString&) { t.form->mnuDataItem_Click(2); }},
        WayIn{"Argument", [](auto& t, const QString& p) { t.Restart({p}); },
              [](auto&, const QString&) { RunPostedCommands(); }},
        WayIn{"Drop", [](auto&, const QString&) {},
              [](auto& t, const QString& p) {
                  EXPECT_TRUE(OpenFromOutsideTest::Drop(t.form, OpenFromOutsideTest::Files({p}).get()));
                  RunPostedCommands();
              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
