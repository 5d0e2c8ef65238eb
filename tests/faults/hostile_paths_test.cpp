// SPDX-License-Identifier: GPL-3.0-or-later
// Paths with every character that means something to a shell or to the
// Windows quoting, in every place a path goes: the work directory (TEMP),
// the converter's folder (the stored BugBmpPath), the interpreter's
// (COMSPEC), the program's own folder (both beside it) and the database's
// folder. The whole start runs through Main and the database is opened
// through the menu, with the real converter and interpreter: the images
// arrive, each started line reads back as the paths it was made of, and
// nothing a piece of a path could start has run.
#include "faults/faults_fixture.h"

#include "core/cmdline.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "support/shown_text.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QWindow>

#include <sys/inotify.h>
#include <unistd.h>

namespace faults {
namespace {

enum class Place { WorkDir, Converter, Interpreter, ProgramFolder, Database, Everywhere };

const char* PlaceName(Place p) {
    switch (p) {
    case Place::WorkDir: return "WorkDir";
    case Place::Converter: return "Converter";
    case Place::Interpreter: return "Interpreter";
    case Place::ProgramFolder: return "ProgramFolder";
    case Place::Database: return "Database";
    case Place::Everywhere: return "Everywhere";
    }
    return "";
}

struct Case {
    Place place;
    HostileName name;
};

void PrintTo(const Case& c, std::ostream* os) { *os << PlaceName(c.place) << "/" << c.name.label; }

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (Place p : {Place::WorkDir, Place::Converter, Place::Interpreter, Place::ProgramFolder,
                    Place::Database, Place::Everywhere})
        for (const HostileName& n : kHostileNames) out.push_back({p, n});
    return out;
}

class HostilePathTest : public FaultsTest, public ::testing::WithParamInterface<Case> {
protected:
    // Folder for one kind of path: the hostile name where the case puts
    // it, an ordinary one elsewhere.
    QString Folder(const char* kind, bool hostile) const {
        return Path(QString(kind) + "/" +
                    (hostile ? QString::fromUtf8(GetParam().name.name) : QString("plain")));
    }
    bool At(Place p) const { return GetParam().place == p || GetParam().place == Place::Everywhere; }

    static void CopyProgram(const QString& name, const QString& folder) {
        ASSERT_TRUE(CopyFileMakingFolders(Bin(name), folder + "/" + name)) << folder.toStdString();
        QFile::setPermissions(folder + "/" + name,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_P(HostilePathTest, ExtractionSucceedsAndRunsNothingElse) {
    const QString programDir = Folder("program", At(Place::ProgramFolder));
    const QString tempDir = Folder("temp", At(Place::WorkDir));
    const QString databaseDir = Folder("palm", At(Place::Database));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(tempDir));

    // The converter and the interpreter beside the program, or where the
    // store and COMSPEC say.
    if (At(Place::Converter) && !At(Place::ProgramFolder)) {
        const QString converterDir = Folder("converter", true);
        CopyProgram("bugbmp.exe", converterDir);
        Settings().setText("BugBmpPath", converterDir + "/bugbmp.exe");
    } else {
        CopyProgram("bugbmp.exe", programDir);
    }
    if (At(Place::Interpreter) && !At(Place::ProgramFolder)) {
        const QString interpreterDir = Folder("interpreter", true);
        CopyProgram("skribbon-cmd", interpreterDir);
        seam.env["COMSPEC"] = interpreterDir + "/skribbon-cmd";
    } else {
        CopyProgram("skribbon-cmd", programDir);
    }
    // Known from an earlier run: no Palm Desktop offer.
    Settings().setText("_ExePath", programDir + "/skribbon.exe");
    seam.exeDir = programDir;
    seam.env["TEMP"] = tempDir;
    seam.fakeStart = nullptr;  // every start is real

    const auto sketches = fixtures::PatternSketches(3);
    const QString db = Database(databaseDir + "/DiddleBugDB.pdb", sketches);

    Start();
    ASSERT_TRUE(form->isVisible()) << "the start showed no main window";
    EXPECT_EQ(session().workDir(), tempDir + "/~skribbon");
    const QString folderBefore = QDir::currentPath();
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(StatusText(form), "3 image(s) extracted from database.");
    EXPECT_EQ(form->session().imageCount(), 3);
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp", "3.bmp"}));
    ExpectImages(sketches);
    ExpectLoadedState();
    EXPECT_EQ(form->Gallery()->imageWindows().size(), std::min<size_t>(3, size_t(form->Gallery()->setSize())));
    EXPECT_EQ(QDir::currentPath(), folderBefore);

    // Each started line reads back as exactly the paths it was made of.
    ASSERT_EQ(seam.starts.size(), 4u);
    using Items = std::vector<std::string>;
    EXPECT_EQ(sk::cmdline::SplitCommandLine(seam.starts[0].commandLine.toStdString()),
              (Items{session().commandInterpreter().toStdString(), "/c",
                     (session().workDir() + "/~sk_temp.bat").toStdString()}));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(sk::cmdline::SplitCommandLine(seam.starts[n].commandLine.toStdString()),
                  (Items{session().converter().toStdString(), session().workCopy().toStdString(), std::to_string(n)}));
        EXPECT_EQ(seam.starts[n].folder, session().workDir());  // where the pictures go
    }

    // The recent entry leads back to the same database, and the store
    // keeps the path as it is.
    seam.starts.clear();
    Press(form, RecentAction(1));
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(session().database(), db);
    EXPECT_EQ(StatusText(form), "3 image(s) extracted from database.");
    EXPECT_EQ(seam.starts.size(), 4u);
    EXPECT_EQ(Settings().text("RecDiddleBase_01"), db);

    // The exit empties and removes the work directory.
    const QString workDir = session().workDir();
    form->close();
    EXPECT_FALSE(QFileInfo::exists(workDir));

    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Places, HostilePathTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                             return std::string(PlaceName(info.param.place)) +
                                    info.param.name.label;
                         });

// A line feed can be part of a folder's name on Linux, but no batch line
// can carry one. Where it would reach the batch file the listing fails
// openly and nothing of the path runs; elsewhere the extraction works.
struct LineBreakCase {
    const char* label;
    Place place;
    bool extracts;
};

void PrintTo(const LineBreakCase& c, std::ostream* os) { *os << c.label; }

class LineBreakTest : public FaultsTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreakTest, NeverTurnsTheRestOfAPathIntoACommand) {
    const LineBreakCase& c = GetParam();
    // The part after the break would be a command line of its own.
    const QString odd = Path("line\n/bin/touch pwned\n");
    ASSERT_TRUE(QDir().mkpath(odd));
    const auto put = [&](Place p) { return c.place == p ? odd : Path("plain"); };
    QDir().mkpath(Path("plain"));
    session().setWorkDir(put(Place::WorkDir) + "/~skribbon");
    if (c.place == Place::Converter) {
        session().setConverter(odd + "/bugbmp.exe");
        ASSERT_TRUE(CopyFileMakingFolders(Bin("bugbmp.exe"), session().converter()));
        QFile::setPermissions(session().converter(), QFile::ReadOwner | QFile::ExeOwner);
    }
    if (c.place == Place::Interpreter) {
        session().setCommandInterpreter(odd + "/skribbon-cmd");
        ASSERT_TRUE(CopyFileMakingFolders(Bin("skribbon-cmd"), session().commandInterpreter()));
        QFile::setPermissions(session().commandInterpreter(), QFile::ReadOwner | QFile::ExeOwner);
    }
    // The visible retry, the second run of the interpreter, opens no
    // terminal window here.
    auto interpreterRuns = std::make_shared<int>(0);
    seam.fakeStart = [interpreterRuns](const QString& line) {
        return line.contains(" /c ") && ++*interpreterRuns > 1;
    };
    const auto sketches = fixtures::PatternSketches(2);
    const QString db = Database(put(Place::Database) + "/diddlebugdb.pdb", sketches);
    QDir::setCurrent(Path("plain"));
    Load();
    session().setDatabase(db);
    form->ExtractDatabase();

    if (c.extracts) {
        EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
        EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
        ExpectImages(sketches);
    } else {
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_TRUE(seam.messages[0].prompt.startsWith(
            "Skribbon could not get output from BugBMP using \"~sk_temp.bat\"."));
        EXPECT_EQ(StatusText(form), kNoImages);
        ExpectFailureState();
        QFile batch(session().workDir() + "/~sk_temp.bat");
        ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
        EXPECT_EQ(batch.readAll(), "@echo off\r\n\r\ncls\r\n");
    }
    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Places, LineBreakTest,
                         ::testing::Values(LineBreakCase{"WorkDir", Place::WorkDir, false},
                                           LineBreakCase{"Converter", Place::Converter, false},
                                           LineBreakCase{"Interpreter", Place::Interpreter, true},
                                           LineBreakCase{"Database", Place::Database, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A relative TEMP names a folder below the one Skribbon starts in; the
// program changes its current folder later, so the work directory must
// not move with it.
struct RelativeCase {
    const char* label;
    const char* path;
};

void PrintTo(const RelativeCase& c, std::ostream* os) { *os << c.label; }

class RelativeTempTest : public FaultsTest, public ::testing::WithParamInterface<RelativeCase> {};

TEST_P(RelativeTempTest, IsTakenFromTheStartFolder) {
    const QString relative = QString::fromUtf8(GetParam().path);
    ASSERT_TRUE(QDir().mkpath(Path("start/") + relative));
    QDir::setCurrent(Path("start"));
    Settings().setText("_ExePath", QString(SK_BIN_DIR) + "/skribbon.exe");
    seam.env["TEMP"] = relative;
    Start();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(session().workDir(), Path("start/") + relative + "/~skribbon");
    const auto sketches = fixtures::PatternSketches(2);
    seam.dialogAnswers = {Database(Path("palm/diddlebugdb.pdb"), sketches)};
    Press(form, "actionOpenDatabase");
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
    ExpectImages(sketches);
    form->close();
    EXPECT_FALSE(QFileInfo::exists(Path("start/") + relative + "/~skribbon"));
}

INSTANTIATE_TEST_SUITE_P(Names, RelativeTempTest,
                         ::testing::Values(RelativeCase{"Plain", "rel"},
                                           RelativeCase{"Option", "-rel"},
                                           RelativeCase{"Nested", "a b/c"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace faults

// Sketch names, file names and folders that look like markup, in every
// place the program shows them: the pictures' tool tips, the caption, the
// recent list, a window loaded alone and the window list, the status bar
// and its tool tip. Each shows as written, and nothing the markup names is
// read: Qt takes such a text for rich text where it guesses, and an image
// in it is loaded from the file it names (/dev/zero until memory runs out).
namespace faults {
namespace {

struct TextCase {
    const char* label;
    QString text;  // "FILE" stands for a real picture's path
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

std::vector<TextCase> TextCases() {
    return {{"DevZero", "<img src=/dev/zero>"},
            {"LocalPicture", "<img src=FILE>"},
            {"Bold", "<b>x</b>"},
            {"Entity", "&amp;"},
            {"ManyLessThan", QString(128, QLatin1Char('<'))},
            {"Heading", "<h1>x</h1>"},
            {"Placeholder", "a[*]b & c"}};
}

// Opens of the watched files by this process or any other, seen through
// inotify: a file Qt loads for an image shows here, however it reads it.
class OpenWatch {
public:
    OpenWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Watch(const QString& path) {
        return fd_ >= 0 &&
               ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // How many opens and reads came since the last look.
    int Events() {
        int events = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
                ++events;
        return events;
    }

private:
    int fd_;
};

class HostileTextTest : public FaultsTest, public ::testing::WithParamInterface<TextCase> {
protected:
    QString Text() const {
        QString text = GetParam().text;
        return text.replace("FILE", Path("picture/local.png"));
    }
};

TEST_P(HostileTextTest, ShowsAsWrittenAndReadsNothing) {
    // A real picture for "<img src=FILE>" to name.
    QDir().mkpath(Path("picture"));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(Path("picture/local.png")));
    OpenWatch watch;
    ASSERT_TRUE(watch.Watch(Path("picture/local.png")));
    ASSERT_TRUE(watch.Watch("/dev/zero"));
    watch.Events();

    const QString text = Text();
    auto sketches = fixtures::PatternSketches(3);
    for (auto& s : sketches) s.name = text.toStdString();
    // As a folder of the database's path ("/" makes more folders of it).
    const QString db = Database(Path("palm/") + text + "/diddlebugdb.pdb", sketches);
    Load();
    SetInnerSize(7700, 5700);
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(StatusText(form), "3 image(s) extracted from database.");
    ASSERT_EQ(Images().size(), 3u);

    EXPECT_EQ(form->windowHandle()->title(), "Skribbon - [" + db + "]") << "the caption";
    for (ImageWindow* image : Images()) EXPECT_EQ(ShownToolTip(image->view()), text) << "a picture's tool tip";
    EXPECT_EQ(Action(form, RecentAction(1))->iconText(), "1 " + db) << "the recent list";

    // A picture loaded alone, under the text as its file name.
    const QString single = Path("single/") + text + ".bmp";
    QDir().mkpath(QFileInfo(single).path());
    ASSERT_TRUE(QFile::copy(session().workDir() + "/1.bmp", single));
    seam.dialogAnswers = {single};
    Press(Images()[0], "actionLoadSingleImage");
    ASSERT_EQ(Images().size(), 4u);
    ImageWindow* alone = Images()[3];
    EXPECT_EQ(alone->caption(), QFileInfo(single).fileName());
    QMenu* windows = MenuOf(alone, MenuKind::Window);
    windows->popup(QPoint(0, 0));
    QStringList listed;
    for (QAction* a : windows->actions())
        if (!a->isSeparator() && a->isCheckable()) listed << a->iconText();
    windows->close();
    EXPECT_EQ(listed.value(3), "4 " + QFileInfo(single).fileName()) << listed.join(" | ").toStdString();

    // The export's folder in the status bar, long enough to be cut there,
    // so that its tool tip shows it whole.
    const QString folder = Path("export/") + QString(90, QLatin1Char('x')) + "/" + text;
    ASSERT_TRUE(QDir().mkpath(folder));
    seam.folderAnswers = {folder};
    Press(form, "actionExportAllSketches");
    const QString status = StatusText(form);
    EXPECT_EQ(status, "3 sketch(es) exported to " + folder + ".");
    auto* label = Strip(form)->findChild<QLabel*>("StatusText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ShownText(label->text(), label->textFormat()), status) << "the status bar";
    ASSERT_EQ(Strip(form)->toolTipText(), status) << "the status text is not cut";
    EXPECT_EQ(ShownToolTip(label, QPoint(4, label->height() / 2)), status) << "the status bar's tool tip";

    EXPECT_EQ(watch.Events(), 0) << "a file named in the text was opened or read";
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, ::testing::ValuesIn(TextCases()),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace faults
