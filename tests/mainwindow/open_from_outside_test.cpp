// SPDX-License-Identifier: GPL-3.0-or-later
// Databases opened from outside the program: named on the command line
// ("skribbon FILE", "skribbon /N FILE"), handed over by a later start, or
// dropped on a window. Each way they open as Database > Open would, with
// its refusals and messages; and every way in, the recent list and View
// among them, looks at the content.
#include "main_window_fixture.h"

#include "gallery/image_window.h"
#include "support/image_windows.h"

#include "platform/commands.h"
#include "platform/settings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <map>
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

class OpenFromOutsideTest : public MainWindowFixture {
public:
    // The main window as a start with these arguments shows it.
    void Restart(const QStringList& arguments) {
        DeleteMainWindow(form);
        seam.arguments = arguments;
        program.showMainWindow(start);
        form = program.mainWindow();
    }
    // Runs the event loop until done, as the program idles.
    static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }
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
    EXPECT_EQ(form->session().imageCount(), 0) << "not before the window is shown and idle";
    ASSERT_TRUE(Until([&] { return form->session().imageCount() == 3; }));
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + db + "]");
}

TEST_F(OpenFromOutsideTest, TheCommandLineMultiplierStillCountsBeforeAFile) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    Restart({db});
    ASSERT_TRUE(Until([&] { return form->Gallery()->setSize() > 0; }));
    const int single = form->Gallery()->setSize();
    Restart({"/3", db});
    seam.commandLine = "/3 " + db;
    ASSERT_TRUE(Until([&] { return form->Gallery()->setSize() > 0; }));
    EXPECT_EQ(form->Gallery()->setSize(), 3 * single);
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
    if (QString(c.file).startsWith("there")) WriteDatabase(c.file, std::vector<uint8_t>(200, 'x'));
    Restart({path});
    ASSERT_TRUE(Until([&] { return !seam.messages.empty(); }));
    RunPostedCommands();
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].prompt.startsWith(c.message)) << seam.messages[0].prompt.toStdString();
    EXPECT_TRUE(ImageWindows(form).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CommandLineRefusalTest,
    ::testing::Values(
        RefusalCase{"Missing", "gone/diddlebugdb.pdb", "The database:\n\""},
        RefusalCase{"NoDatabase", "there/notes.txt", "The file:\n\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenFromOutsideTest, ADatabaseDroppedOnTheMainWindowOrAPictureOpens) {
    const QString first = Database("palm/DiddleBugDB.pdb", 3);
    const QString second = Database("other/diddlebugdb.pdb", 2);
    ASSERT_TRUE(Drop(form, Files({first}).get()));
    EXPECT_EQ(form->session().imageCount(), 0) << "the drop ends before the database opens";
    RunPostedCommands();
    ASSERT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));

    ImageWindow* picture = ImageWindows(form).front();
    ASSERT_TRUE(Drop(picture, Files({second}).get()));
    RunPostedCommands();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 2, 2));
    EXPECT_EQ(session().database(), second);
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
    EXPECT_EQ(session().database(), QString());
    EXPECT_TRUE(seam.starts.empty());
}

// Counts the paint events each widget gets.
class PaintCounter : public QObject {
public:
    PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Of(const QObject* widget) const {
        const auto it = counts_.find(widget);
        return it == counts_.end() ? 0 : it->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++counts_[watched];
        return false;
    }

private:
    std::map<const QObject*, int> counts_;
};

// A long extraction paints only what it repaints itself: the window must be
// on the screen, painted whole, before it begins.
TEST_F(OpenFromOutsideTest, TheWindowIsPaintedBeforeTheCommandLineFileExtractsAndWhileItDoes) {
    const QString db = Database("palm/diddlebugdb.pdb", 12);
    PaintCounter paints;
    Restart({db});

    // The caption changes in the extraction's first steps.
    bool exposed = false;
    std::map<std::string, int> before;
    QObject::connect(form, &QWidget::windowTitleChanged, form, [&] {
        if (!before.empty()) return;
        exposed = form->windowHandle() && form->windowHandle()->isExposed();
        before = {{"menu bar", paints.Of(form->menuBar())},
                  {"toolbar", paints.Of(form->toolBar())},
                  {"status bar", paints.Of(Strip(form))}};
        // The progress bar shows only once the work begins.
        EXPECT_TRUE(form->progressBar()->isHidden());
    });
    // The progress bar as each run of the converter starts.
    std::vector<int> progressAtRuns;
    seam.fakeStart = [&](const QString&) {
        progressAtRuns.push_back(paints.Of(form->progressBar()));
        return false;
    };

    ASSERT_TRUE(Until([&] { return !ImageWindows(form).empty(); }));
    EXPECT_TRUE(exposed);
    ASSERT_FALSE(before.empty());
    for (const auto& [name, count] : before) EXPECT_GT(count, 0) << name;
    ASSERT_EQ(progressAtRuns.size(), 13u);  // the listing and one run per sketch
    EXPECT_GT(progressAtRuns.back(), progressAtRuns.front()) << "repainted while it runs";
}

TEST_F(OpenFromOutsideTest, AFileHandedOverBringsTheWindowToTheFrontAndOpens) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    form->showMinimized();
    RunPostedCommands();
    ASSERT_TRUE(form->isMinimized());

    program.takeHandOver(db);
    EXPECT_FALSE(form->isMinimized());
    ASSERT_TRUE(Until([&] { return form->session().imageCount() == 3; }));
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + db + "]");
    EXPECT_TRUE(seam.messages.empty());
}

TEST_F(OpenFromOutsideTest, ALaterStartWithoutAFileOnlyBringsTheWindowToTheFront) {
    const QString db = Database("palm/diddlebugdb.pdb", 2);
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(ImageCaptions(form), SetCaptions(1, 2, 2));
    form->showMinimized();
    RunPostedCommands();

    program.takeHandOver(QString());
    EXPECT_FALSE(form->isMinimized());
    RunPostedCommands();
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 2, 2)) << "nothing is opened again";
    EXPECT_TRUE(seam.messages.empty());
}

// Handed over or named on the command line, a file gets the same answers.
TEST_F(OpenFromOutsideTest, AFileHandedOverIsRefusedAsTheCommandLineFileIs) {
    const QString gone = Path("gone/diddlebugdb.pdb");
    const QString noDatabase = Path("there/notes.pdb");
    WriteDatabase("there/notes.pdb", std::vector<uint8_t>(200, 'x'));
    for (const QString& file : {gone, noDatabase}) {
        seam.messages.clear();
        Restart({file});
        ASSERT_TRUE(Until([&] { return !seam.messages.empty(); })) << file.toStdString();
        const std::vector<QString> asArgument = seam.prompts();

        Restart({});
        seam.messages.clear();
        program.takeHandOver(file);
        ASSERT_TRUE(Until([&] { return !seam.messages.empty(); })) << file.toStdString();
        RunPostedCommands();
        EXPECT_EQ(seam.prompts(), asArgument) << file.toStdString();
        EXPECT_TRUE(ImageWindows(form).empty());
    }
}

// While an extraction runs, later starts can be read only where it lets the
// event loop run (in a message box, here at its first picture). Their files
// wait for it to end; then the latest alone opens, never inside it.
TEST_F(OpenFromOutsideTest, FilesHandedOverDuringAnExtractionWaitAndOnlyTheLatestOpens) {
    const QString first = Database("a/diddlebugdb.pdb", 2);
    const QString second = Database("b/diddlebugdb.pdb", 4);
    const QString third = Database("c/diddlebugdb.pdb", 3);
    QStringList captionsAtRuns;
    seam.fakeStart = [&](const QString&) {
        captionsAtRuns << form->windowTitle();
        if (captionsAtRuns.size() == 2) {
            program.takeHandOver(second);
            program.takeHandOver(third);
            QCoreApplication::processEvents();  // as a message box would
        }
        return false;
    };
    seam.dialogAnswers = {first};
    QTimer::singleShot(0, form, [this] { Press(form, "actionOpenDatabase"); });  // as the menu runs it

    ASSERT_TRUE(Until([&] { return session().database() == third && form->session().imageCount() == 3; }));
    RunPostedCommands();
    EXPECT_EQ(captionsAtRuns, QStringList(3, "Skribbon - [" + first + "]") +
                                  QStringList(4, "Skribbon - [" + third + "]"));
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + third);
    EXPECT_EQ(Caption(form, RecentAction(2)), "&2 " + first);
    EXPECT_FALSE(Shown(form, RecentAction(3)));
}

// A later start while the location dialog is the window: the main window
// opens its file when it shows, in place of its own command line's.
TEST_F(OpenFromOutsideTest, AFileHandedOverBeforeTheWindowIsUpOpensWhenItShows) {
    const QString handed = Database("palm/diddlebugdb.pdb", 2);
    const QString argument = Database("other/diddlebugdb.pdb", 3);
    DeleteMainWindow(form);
    program.takeHandOver(handed);
    Restart({argument});
    ASSERT_TRUE(Until([&] { return form->session().imageCount() > 0; }));
    RunPostedCommands();
    EXPECT_EQ(session().database(), handed);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 2, 2));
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
    const QStringList recentBefore = {Caption(form, RecentAction(1)),
                                     Caption(form, RecentAction(2))};
    way.take(*this, bytes);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt,
              "The file:\n\"" + bytes + "\"\nis not a Diddle or DiddleBug database.");
    EXPECT_EQ(form->windowTitle(), captionBefore);
    EXPECT_EQ(QStringList({Caption(form, RecentAction(1)),
                           Caption(form, RecentAction(2))}),
              recentBefore);
    EXPECT_TRUE(WorkDirFiles().isEmpty());

    seam.messages.clear();
    way.ready(*this, backup);
    way.take(*this, backup);
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(session().database(), backup);
    EXPECT_EQ(ImageCaptions(form), SetCaptions(1, 3, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WayInTest,
    ::testing::Values(
        WayIn{"Open", [](auto&, const QString&) {},
              [](auto& t, const QString& p) {
                  t.seam.dialogAnswers = {p};
                  Press(t.form, "actionOpenDatabase");
              }},
        WayIn{"RecentEntry",
              [](auto& t, const QString& p) {
                  Settings().setText("RecDiddleBase_02", p);
                  t.form->LoadRecentList();
              },
              [](auto& t, const QString&) { Press(t.form, RecentAction(2)); }},
        WayIn{"View", [](auto& t, const QString& p) { t.session().setDatabase(p); },
              [](auto& t, const QString&) { t.form->viewDatabase(); }},
        // The argument opens once the window is painted.
        WayIn{"Argument", [](auto& t, const QString& p) { t.Restart({p}); },
              [](auto& t, const QString&) {
                  EXPECT_TRUE(OpenFromOutsideTest::Until(
                      [&] { return !t.seam.messages.empty() || t.form->session().imageCount() > 0; }));
                  RunPostedCommands();
              }},
        WayIn{"Drop", [](auto&, const QString&) {},
              [](auto& t, const QString& p) {
                  EXPECT_TRUE(OpenFromOutsideTest::Drop(t.form, OpenFromOutsideTest::Files({p}).get()));
                  RunPostedCommands();
              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
