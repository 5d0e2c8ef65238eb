// SPDX-License-Identifier: GPL-3.0-or-later
// The extraction driver end to end: the real converter and interpreter,
// stand-in converters for the reports BugBMP can give, and every failure
// exit with its message, status text and command state.
#include "mainwindow/main_window_fixture.h"

#include "platform/msgbox.h"
#include "platform/process.h"
#include "support/text_windows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

#include <unistd.h>

namespace {

// Status text of the failures from the copying of the database up to the reading of the count.
// Once image runs have begun, failures carry other texts.
const QString kNoImages = "No images extracted from database because of an error.";
// Ends without punctuation because the messages go on from it differently: a full stop after a
// failed copy or batch file, another line about further output after a missing or unreadable
// report.
const QString kReportHint =
    "If you want to report this error to the author, send the whole text of this message";

// Reads the session at the time of the call, so it has to run after the extraction: only then is
// workCopy() the path that the message was built with.
QString PathBlock(const Session& s) {
    return "Path to BugBMP: " + s.converter() + "\nPath to dir ~skribbon: " + s.workDir() +
           "\nPath to orig. database: " + s.database() + "\nPath to temp. database: " + s.workCopy();
}

QString ShortPathBlock(const Session& s) {
    return "Path to dir ~skribbon: " + s.workDir() + "\nPath to orig. database: " + s.database() +
           "\nPath to temp. database: " + s.workCopy();
}

// The count is text and not a number so that cases can pass blanks, a sign or words. Since the
// count is read at fixed places, the two blanks before "Total" and the length of the format name
// belong to the layout and must stay.
QString TotalLine(const QString& format, const QString& count) {
    return "Database format: " + format + ".  Total: " + count + " bitmap(s).";
}

QString Report(const QStringList& lines) {
    return "BugBMP stand-in 1.0\n" + lines.join("\n") + "\n";
}

}  // namespace

using ExtractDatabaseTest = MainWindowFixture;

TEST_F(ExtractDatabaseTest, OpenExtractsEveryImageAndEndsLoaded) {
    const auto sketches = fixtures::PatternSketches(3);
    const QString db = Database("Palm Backup/DiddleBugDB.pdb", sketches);
    // Leftovers of an earlier run: every numbered image goes, also above 100.
    QFile::copy(db, session().workDir() + "/old.keep");
    // None of these numbers lies in 1 to 3, so the new run cannot overwrite them: a file found at
    // the end is one that the cleaning left. "old.keep" bears no number and has to survive it.
    for (const char* name : {"7.bmp", "100.bmp", "101.bmp", "~sk_temp.out"}) {
        QFile f(session().workDir() + "/" + QString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    std::vector<bool> busyWhileDetecting;
    // The busy state exists only while the extraction runs and is over when Press returns, so it
    // is sampled from inside the signal. One entry is added per signal with this text, and the
    // later comparison with a single true thus also proves that the text was set once.
    QObject::connect(Strip(form), &StatusBar::textSet, form, [&](const QString& t) {
        if (t != "Detecting number of images in database.") return;
        bool busy = ButtonOn(form, "actionExit");
        for (const QString& key : kAllButDataExit) busy = busy && !ButtonOn(form, key);
        busyWhileDetecting.push_back(busy);
    });
    std::vector<int> progress;
    QObject::connect(form->progressBar(), &QProgressBar::valueChanged, form,
                     [&](int v) { progress.push_back(v); });

    const QString folderBefore = QDir::currentPath();
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");

    ASSERT_EQ(seam.dialogs.size(), 1u);
    const TestSeam::Dialog& request = seam.dialogs[0];
    EXPECT_EQ(request.title, "");
    EXPECT_EQ(request.folder, QDir::homePath());  // no database opened before
    EXPECT_EQ(request.filters,
              QStringList({"Palm databases (*.pdb) (*.pdb)",
                           "All Diddle/DiddleBug databases (diddledb.pdb doodledb.pdb "
                           "diddleidb.pdb diddlebugdb.pdb)",
                           "Diddle databases (scratch buffer) (diddledb.pdb doodledb.pdb)",
                           "Diddle databases (saved sketches) (diddleidb.pdb)",
                           "DiddleBug databases (diddlebugdb.pdb)", "All files (*) (*)"}));

    // GoogleTest evaluates the streamed part only when the check fails, so messages[0] is not
    // touched on an empty list.
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(session().database(), db);  // the path keeps its case
    EXPECT_EQ(session().workCopy(), session().workDir() + "/diddlebugdb.pdb");  // the name of its kind
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + db + "]");
    EXPECT_EQ(busyWhileDetecting, std::vector<bool>{true});
    EXPECT_EQ(statuses, QStringList({"", "Detecting number of images in database.",
                                     "Extracting image 1 from database.",
                                     "Extracting image 2 from database.",
                                     "Extracting image 3 from database.",
                                     "3 image(s) extracted from database."}));
    EXPECT_EQ(form->session().imageCount(), 3);
    EXPECT_TRUE(form->session().compressedFormat());
    EXPECT_EQ(ProgressMax(form), 3);
    EXPECT_EQ(ProgressValue(form), 3);
    EXPECT_EQ(progress, std::vector<int>({1, 2, 3}));

    // The images, and nothing of the work files: copy, batch file, report.
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp", "3.bmp", "old.keep"}));
    ExpectImages(sketches);
    // The converter ran in the work directory; the program stayed where it was.
    for (size_t i = 1; i < seam.starts.size(); ++i) EXPECT_EQ(seam.starts[i].folder, session().workDir()) << i;
    EXPECT_EQ(QDir::currentPath(), folderBefore);

    // Loaded state.
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(MenuOn(form, MenuKind::Tools));
    for (const QString& key : QStringList{"actionExit", "actionOpenDatabase", "actionViewDatabase"} + kImageCommands)
        EXPECT_TRUE(ButtonOn(form, key)) << key.toStdString();
}

TEST_F(ExtractDatabaseTest, UncompressedDatabaseIsCopiedUnderItsKindsName) {
    const QString db = WriteDatabase("DIDDLEDB.PDB", fixtures::MakeDiddleDB(fixtures::PatternSketches(2)));
    session().setDatabase(db);
    // Set to the opposite of what is expected, so that false at the end can only have come from
    // this extraction's report.
    form->session().setCompressedFormat(true);
    form->ExtractDatabase();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(session().workCopy(), session().workDir() + "/diddledb.pdb");
    EXPECT_FALSE(form->session().compressedFormat());
    EXPECT_EQ(form->session().imageCount(), 2);
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp"}));
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
}

TEST_F(ExtractDatabaseTest, ViewExtractsAgainAndClosesEveryWindow) {
    const QString db = Database("diddlebugdb.pdb", 1);
    session().setDatabase(db);
    form->ExtractDatabase();
    ASSERT_EQ(form->session().imageCount(), 1);
    auto* extra = new QMdiSubWindow;  // a window that shows no sketch
    // Without this attribute closing would only hide the window, and the QPointer below would
    // never become null.
    extra->setAttribute(Qt::WA_DeleteOnClose);
    form->mdiArea()->addSubWindow(extra);
    extra->show();
    // QPointers turn null when their object is destroyed, so they tell a deleted window from a
    // hidden one without touching freed memory.
    std::vector<QPointer<QMdiSubWindow>> before = {extra};
    for (ImageWindow* f : form->Gallery()->imageWindows()) before.emplace_back(f);
    // With the file gone, finding it again proves that the command ran the converter and did not
    // merely reopen what was there.
    QFile::remove(session().workDir() + "/1.bmp");

    Press(form, "actionViewDatabase");
    // WA_DeleteOnClose deletes by deleteLater(), which waits for an event loop that this test does
    // not return to. Delivering the deferred deletes by hand makes the windows go before the
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& f : before) EXPECT_TRUE(f.isNull()) << "a window of before stayed open";
    EXPECT_TRUE(QFile::exists(session().workDir() + "/1.bmp"));
    EXPECT_EQ(StatusText(form), "1 image(s) extracted from database.");
}

TEST_F(ExtractDatabaseTest, HundredImagesAreAllExtracted) {
    const auto sketches = fixtures::PatternSketches(100);
    session().setDatabase(Database("diddlebugdb.pdb", sketches));
    form->ExtractDatabase();
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(form->session().imageCount(), 100);
    EXPECT_EQ(ProgressMax(form), 100);
    EXPECT_EQ(ProgressValue(form), 100);
    EXPECT_EQ(StatusText(form), "100 image(s) extracted from database.");
    ExpectImages(sketches);
}

// Image numbers are 16-bit: a longer listing shows its first 32767 and
// says so. The image runs are only counted here, each leaving its image.
TEST_F(ExtractDatabaseTest, MoreSketchesThanTheViewerPagesShowTheFirstAndSaySo) {
    // 32767 is the greatest signed 16-bit number. Listing just that many must give the plain
    // closing text, while 40000 must be cut and give the text with the note.
    for (const int listed : {32767, 40000}) {
        SCOPED_TRACE(listed);
        session().setConverter(WriteStandIn(Report({TotalLine("Compressed", QString::number(listed))})));
        session().setDatabase(Database("diddlebugdb.pdb", 1));
        const QString picture = Path("standin/picture.bmp");
        int imageRuns = 0;
        // Returning false lets the real start go ahead, true stands for a run that has been dealt
        // with. The listing is started through the command interpreter, so its line does not begin
        // with the quoted converter path; an image run's line does, and its last word is the image
        // number: a line ending in " 17" links the picture to 17.bmp.
        seam.fakeStart = [&](const QString& line) {
            if (!line.startsWith(QuotePath(session().converter()))) return false;  // the listing runs
            ++imageRuns;
            // A hard link: no new file for the file system to make.
            const QString image = session().workDir() + "/" + line.section(' ', -1) + ".bmp";
            ::link(QFile::encodeName(picture).constData(), QFile::encodeName(image).constData());
            return true;
        };
        statuses.clear();
        seam.messages.clear();
        form->ExtractDatabase();

        EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
        EXPECT_EQ(form->session().imageCount(), 32767);
        // The cap holds for the runs as well as for the display: with 40000 listed, no run is
        // started for images 32768 to 40000.
        EXPECT_EQ(imageRuns, 32767);
        EXPECT_EQ(ProgressMax(form), 32767);
        EXPECT_TRUE(QFile::exists(session().workDir() + "/32767.bmp"));
        EXPECT_FALSE(QFile::exists(session().workDir() + "/32768.bmp"));
        const QString closing = listed > 32767 ? "32767 image(s) extracted from database. "
                                                 "The first 32767 of 40000 are shown."
                                               : "32767 image(s) extracted from database.";
        EXPECT_TRUE(statuses.contains(closing)) << statuses.filter("extracted").join(" | ").toStdString();
        // The function refers to imageRuns and picture, which end with this iteration, so it must
        // not stay in the seam beyond them.
        seam.fakeStart = nullptr;
    }
}

// The count is read at fixed places of the first total line.
struct ReportCase {
    const char* name;
    QStringList lines;
    // Flag put into the session before the extraction. It matters where the report names neither
    // format, as then it stays unchanged.
    bool compressedBefore;
    int count;
    bool compressedAfter;
};

// Test names show the case name only.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportReadingTest : public MainWindowFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportReadingTest, ReadsTheCountOfTheFirstTotalLine) {
    const ReportCase& c = GetParam();
    session().setConverter(WriteStandIn(Report(c.lines)));
    session().setDatabase(Database("diddledb.pdb", 1));
    form->session().setCompressedFormat(c.compressedBefore);
    form->ExtractDatabase();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(form->session().imageCount(), c.count);
    EXPECT_EQ(form->session().compressedFormat(), c.compressedAfter);
    EXPECT_EQ(StatusText(form), QString::number(c.count) + " image(s) extracted from database.");
}

// "Compressed." and "Other12345." both have 11 characters, "Uncompressed." and "Other1234567."
// both 13, so the count stands at a place where it is looked for although the format is unknown.
// In OnlyFirstTotalLine the sketch line is passed over, 2 is taken and the later 5 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportReadingTest,
    ::testing::Values(
        ReportCase{"Compressed", {TotalLine("Compressed", "12")}, false, 12, true},
        ReportCase{"Uncompressed", {TotalLine("Uncompressed", "7")}, true, 7, false},
        ReportCase{"WideCountWithBlanks", {TotalLine("Compressed", "  345")}, false, 345, true},
        ReportCase{"OnlyFirstTotalLine",
                   {"1  Sketch", TotalLine("Uncompressed", "2"), TotalLine("Compressed", "5")},
                   false, 2, false},
        // "Other." has the length of "Compressed.": read as the last format.
        ReportCase{"NeitherFormatKeepsCompressed", {"Database format: Other12345.  Total: 4 bitmap(s)."},
                   true, 4, true},
        ReportCase{"NeitherFormatKeepsUncompressed", {"Database format: Other1234567.  Total: 6 bitmap(s)."},
                   false, 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The report as the converter may end its lines: CR LF, LF, and a last
// line with no end at all; UTF-8 names, a blank line between.
TEST_F(ExtractDatabaseTest, ReportLinesEndInCrLfOrLfOrNotAtAll) {
    session().setConverter(WriteStandIn("BugBMP stand-in 1.0\r\n" + TotalLine("Compressed", "3") + "\r\n" +
                             "    1  160x160  \"T\u00EBst\"\n\r\n" +
                             "    2  160x160  \"Second\"\r\n" +
                             "    3  160x160  \"Last\""));
    session().setDatabase(Database("diddlebugdb.pdb", 1));
    form->ExtractDatabase();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(form->session().imageCount(), 3);
    // The names come in the order of the listing. The blank line must not add an empty name, and a
    // CR must not be left on one.
    EXPECT_EQ(form->session().sketchNames(), (QStringList{"T\u00EBst", "Second", "Last"}));
}

// Every failure exit: its message, its status text, the failure state.
struct FailureCase {
    const char* name;
    // Runs after the fixture has set a valid database, and so breaks just the one thing that the
    // case is about.
    std::function<void(MainWindowFixture&)> setUp;
    // The expected message (empty: none) once the paths are known.
    std::function<QString(const Session&)> message;
    QMessageBox::Icon icon;
    QString status;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureExitTest : public MainWindowFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        session().setDatabase(Database("in/diddlebugdb.pdb", 2));
    }
};

QString CopyMessage(const Session& s) {
    return "Skribbon could not copy \"" + s.database() + "\".\n\n" + ShortPathBlock(s) +
           "\n\n" + kReportHint + ".";
}

QString ReadingMessage(const Session& s) {
    return "Skribbon could not get output from BugBMP reading \"~sk_temp.out\".\n"
           "\"~sk_temp.out\" will be opened in a text window now to show the output.\n\n" +
           PathBlock(s) + "\n\n" + kReportHint + "\nand the contents of \"~sk_temp.out\".";
}

QString StandInReport(const QStringList& lines) { return Report(lines); }

TEST_P(FailureExitTest, ShowsItsMessageAndEndsInTheFailureState) {
    const FailureCase& c = GetParam();
    c.setUp(*this);
    // Built from the session after setUp, because some cases replace the database and the title
    // has to show the replaced path.
    const QString titleBefore = "Skribbon - [" + session().database() + "]";
    const QString folderBefore = QDir::currentPath();
    form->ExtractDatabase();

    const QString expected = c.message(session());
    if (expected.isEmpty()) {
        EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    } else {
        ASSERT_FALSE(seam.messages.empty());
        // A trailing "*" means that only the beginning is compared: "Unexpected Error: *" accepts
        // whatever follows the colon and blank, such as the number 53 and more text.
        if (expected.endsWith("*")) {
            EXPECT_TRUE(seam.messages[0].prompt.startsWith(expected.chopped(1)))
                << seam.messages[0].prompt.toStdString();
        } else {
            EXPECT_EQ(seam.messages[0].prompt, expected);
        }
        EXPECT_EQ(seam.messages[0].icon, c.icon);
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(seam.messages[0].title, "Skribbon");
    }
    EXPECT_EQ(StatusText(form), c.status);
    EXPECT_EQ(form->windowTitle(), titleBefore);
    ExpectFailureState();
    // Failures from the image runs on leave the program where it was.
    EXPECT_EQ(QDir::currentPath(), folderBefore);
}

// The cases follow the extraction step by step: accepting the database, copying it, writing the
// batch file, running the interpreter, reading the report, running the converter for the images,
// loading them. Programs that cannot be started give a Critical box, the other boxes are warnings.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailureExitTest,
    ::testing::Values(
        FailureCase{"MissingDatabase",
                    [](MainWindowFixture& t) { t.session().setDatabase(t.session().database() + ".gone/diddlebugdb.pdb"); },
                    [](const Session& s) { return "The database:\n\"" + s.database() + "\"\ndoes not exist anymore."; },
                    QMessageBox::Warning, "Please choose a Diddle or DiddleBug database."},
        FailureCase{"NoDatabaseUnderADatabasesName",
                    [](MainWindowFixture& t) {
                        // The name is right and the contents are 4000 equal bytes, so the refusal
                        // can only come from looking into the file.
                        t.session().setDatabase(t.WriteDatabase("in/diddlebugdb.pdb", std::vector<uint8_t>(4000, 0x5A)));
                    },
                    [](const Session& s) { return "The file:\n\"" + s.database() + "\"\nis not a Diddle or DiddleBug database."; },
                    QMessageBox::Warning, "Please choose a Diddle or DiddleBug database."},
        FailureCase{"WorkDirIsAFile",
                    [](MainWindowFixture& t) {
                        // The path is set first and a plain file is then made at it, so something
                        // exists there but no copy can be put below it.
                        t.session().setWorkDir(t.Path("plainfile"));
                        QFile f(t.session().workDir());
                        f.open(QIODevice::WriteOnly);
                    },
                    CopyMessage, QMessageBox::Warning, kNoImages},
        FailureCase{"WorkDirMissing", [](MainWindowFixture& t) { t.session().setWorkDir(t.Path("no/such/dir")); },
                    CopyMessage, QMessageBox::Warning, kNoImages},
        FailureCase{"BatchFileNotWritable",
                    [](MainWindowFixture& t) { QDir().mkdir(t.session().workDir() + "/~sk_temp.bat"); },
                    [](const Session& s) {
                        // A directory of this name was made in setUp, so opening the batch file
                        // for writing fails. The copy has succeeded by then, and from here on the
                        // messages name the converter too.
                        return "Skribbon could not write \"" + s.workDir() + "/~sk_temp.bat\".\n\n" +
                               PathBlock(s) + "\n\n" + kReportHint + ".";
                    },
                    QMessageBox::Warning, kNoImages},
        FailureCase{"InterpreterMissing",
                    [](MainWindowFixture& t) { t.session().setCommandInterpreter(t.Path("no-such-interpreter")); },
                    [](const Session&) { return QString("Unexpected Error: *"); }, QMessageBox::Critical, kNoImages},
        FailureCase{"NoReport",
                    [](MainWindowFixture& t) {
                        // This program ends successfully and writes nothing, so the listing starts
                        // without error but leaves no report.
                        t.session().setCommandInterpreter("/bin/true");
                        // The visible retry must not open a terminal here.
                        auto runs = std::make_shared<int>(0);
                        // The first start gives 1 > 1, false, and really runs; the second, the
                        // visible retry, gives 2 > 1, true, and is only faked. The counter is
                        // shared because the function outlives setUp, where a reference to a local
                        // would dangle.
                        t.seam.fakeStart = [runs](const QString&) { return ++*runs > 1; };
                    },
                    [](const Session& s) {
                        return "Skribbon could not get output from BugBMP using \"~sk_temp.bat\".\n"
                               "\"~sk_temp.bat\" will be executed visible now to show the output.\n\n" +
                               PathBlock(s) + "\n\n" + kReportHint +
                               "\nand anything you can get from the DOS-box.";
                    },
                    QMessageBox::Warning, kNoImages},
        FailureCase{"ImageRunCannotStart",
                    [](MainWindowFixture& t) {
                        // Gone once it has listed the database.
                        t.session().setConverter(t.WriteConverter(
                            "#!/bin/sh\nprintf 'BugBMP stand-in 1.0\\n" + TotalLine("Compressed", "4").toUtf8() +
                            "\\n'\nrm -f \"$0\"\n"));
                    },
                    [](const Session&) { return QString("Unexpected Error: *"); }, QMessageBox::Critical,
                    "Error while extracting images from database."},
        // A missing image is a damaged sketch; a work directory that is
        // gone once the runs are done leaves nothing to show at all.
        FailureCase{"WorkDirGoneDuringTheRuns",
                    [](MainWindowFixture& t) {
                        // With fewer than two arguments the script is being asked for the listing
                        // and reports 2 images. Otherwise it is an image run and removes the
                        // directory it runs in, but only if that is named "~skribbon", so a run
                        // started in another place deletes nothing.
                        t.session().setConverter(t.WriteConverter(
                            "#!/bin/sh\n"
                            "if [ $# -lt 2 ]; then printf 'BugBMP stand-in 1.0\\n" +
                            TotalLine("Compressed", "2").toUtf8() +
                            "\\n'; exit 0; fi\n"
                            "case \"$PWD\" in */~skribbon) rm -rf \"$PWD\" ;; esac\n"));
                    },
                    [](const Session&) { return QString(); }, QMessageBox::NoIcon, "Error while loading extracted images."}),
    [](const auto& info) { return std::string(info.param.name); });

// Step 14: a report without a usable count opens the report in a text window.
struct NoCountCase {
    const char* name;
    QString report;  // empty: the real converter on a database cut short
};

void PrintTo(const NoCountCase& c, std::ostream* os) { *os << c.name; }

class NoCountTest : public MainWindowFixture, public ::testing::WithParamInterface<NoCountCase> {};

TEST_P(NoCountTest, ShowsTheReportInATextWindow) {
    const NoCountCase& c = GetParam();
    if (c.report.isEmpty()) {
        // A record list whose first record starts inside the header.
        auto bytes = fixtures::MakeDiddleDB(fixtures::PatternSketches(3));
        // Bytes 78 to 81 hold the first record's data offset in a Palm database. 40 lies before
        // them, so the record would begin in the middle of the header.
        fixtures::PutU32(bytes, 78, 40);
        session().setDatabase(WriteDatabase("diddledb.pdb", bytes));
    } else {
        session().setConverter(WriteStandIn(c.report));
        session().setDatabase(Database("diddledb.pdb", 1));
    }
    form->ExtractDatabase();

    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, ReadingMessage(session()));
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The report, as the converter wrote it, in a text window.
    ASSERT_EQ(OpenTextWindows().size(), 1u);
    TextWindow* shown = OpenTextWindows().front();
    EXPECT_EQ(shown->windowTitle(), "~sk_temp.out - Skribbon");
    QFile report(session().workDir() + "/~sk_temp.out");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));  // kept for the viewer
    EXPECT_EQ(shown->toPlainText(), QString::fromUtf8(report.readAll()));
    // Nothing else in this test deletes the window, and other tests check that no text window is
    // open.
    delete shown;
    // At most 0 and not exactly 0, as one of the reports gives -3 and the test leaves open how
    // that is stored.
    EXPECT_LE(form->session().imageCount(), 0);
    EXPECT_EQ(StatusText(form), kNoImages);
    ExpectFailureState();
}

// A text that is no whole number reads as 0, yet it must end here and not as an empty database:
// "many" shows the report, while "0" in EmptyDatabaseTest does not. The twenty-digit count exceeds
// even 64 bits. The short line has 20 characters, whereas the count in a "Compressed." line comes
// after the first 37.
INSTANTIATE_TEST_SUITE_P(
    Reports, NoCountTest,
    ::testing::Values(
        NoCountCase{"RealConverterOnARecordInTheHeader", ""},
        NoCountCase{"NoTotalLine", Report({"bugbmp: no such database"})},
        NoCountCase{"CountNegative", Report({TotalLine("Uncompressed", "-3")})},
        // Counts that are no whole number read as 0.
        NoCountCase{"CountNotANumber", Report({TotalLine("Compressed", "many")})},
        NoCountCase{"CountBeyondAnyNumber", Report({TotalLine("Compressed", "99999999999999999999")})},
        NoCountCase{"CountWithFraction", Report({TotalLine("Compressed", "2.5")})},
        NoCountCase{"TotalLineTooShort", Report({" Total: 5 bitmap(s)."})}),
    [](const auto& info) { return std::string(info.param.name); });

// A total line that says 0: the database was read and holds nothing to
// extract. No box, no report shown, no image run.
struct EmptyCase {
    const char* name;
    std::vector<uint8_t> database;
    QString report;  // empty: the real converter
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class EmptyDatabaseTest : public MainWindowFixture, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyDatabaseTest, SaysItHoldsNoSketches) {
    const EmptyCase& c = GetParam();
    if (!c.report.isEmpty()) session().setConverter(WriteStandIn(c.report));
    session().setDatabase(WriteDatabase("in/diddlebugdb.pdb", c.database));
    form->ExtractDatabase();

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_TRUE(OpenTextWindows().empty());
    EXPECT_EQ(seam.starts.size(), 1u) << "the listing only";
    EXPECT_EQ(form->session().imageCount(), 0);
    EXPECT_EQ(StatusText(form), "The database holds no sketches.");
    ExpectFailureState();
    // In the recent list as any database that was read.
    EXPECT_EQ(form->RecentDatabases().value(0), session().database());
}

INSTANTIATE_TEST_SUITE_P(
    Databases, EmptyDatabaseTest,
    ::testing::Values(
        EmptyCase{"NoRecord", fixtures::MakeDiddleBugDB({}), ""},
        EmptyCase{"EveryRecordDeleted",
                  [] {
                      // The sketches are marked deleted before the database is made, so it is
                      // built from three sketches and still has none to extract.
                      auto sketches = fixtures::PatternSketches(3);
                      for (auto& s : sketches) s.deleted = true;
                      return fixtures::MakeDiddleBugDB(sketches);
                  }(),
                  ""},
        EmptyCase{"UncompressedZero", fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)),
                  Report({TotalLine("Uncompressed", "0")})},
        EmptyCase{"ZeroWithBlanks", fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)),
                  Report({TotalLine("Compressed", "   0")})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExtractDatabaseTest, FailureKeepsWorkFilesUntilTheNextExtraction) {
    // A converter that cannot be started for image 3 leaves images 1 and 2
    // and the copy: no later run starts, those started end first.
    session().setConverter(WriteStandIn(Report({TotalLine("Compressed", "5")})));
    session().setDatabase(Database("diddlebugdb.pdb", 1));
    // The blank in " 3" makes the whole last word count, so that a number such as 13 would not
    // match. The refused start shows up as error 53 in the message.
    seam.refuseStart = [](const QString& line) {
        return line.endsWith(" 3") ? StartError::ProgramNotFound : StartError::None;
    };
    form->ExtractDatabase();
    seam.refuseStart = nullptr;
    ASSERT_EQ(StatusText(form), "Error while extracting images from database.");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("Unexpected Error: 53\n\n")) << seam.messages[0].prompt.toStdString();
    // Batch file and report are gone by now, while the copy, which a complete extraction removes,
    // is still there.
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp", "diddlebugdb.pdb"}));
    EXPECT_EQ(seam.starts.size(), 4u) << "the listing and the runs of images 1 to 3";

    // The next extraction starts clean.
    session().setConverter(SK_BIN_DIR "/bugbmp.exe");
    // This database gives only 1.bmp and a copy named diddledb.pdb, so 2.bmp and diddlebugdb.pdb
    // cannot vanish by being overwritten; only cleaning them away makes the last check hold.
    session().setDatabase(WriteDatabase("other/DiddleDB.pdb", fixtures::MakeDiddleDB(fixtures::PatternSketches(1))));
    seam.messages.clear();
    form->ExtractDatabase();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp"}));
}

TEST_F(ExtractDatabaseTest, AWorkDirThatIsALinkIsNeverEmptied) {
    // Files behind a link are not ours to delete.
    const QString elsewhere = Path("elsewhere");
    QDir().mkpath(elsewhere);
    // Both names are ones that an extraction removes from a work directory of its own, so they
    // would be lost if the cleaning followed the link.
    for (const char* name : {"1.bmp", "~sk_temp.bat"}) {
        QFile f(elsewhere + "/" + QString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    session().setWorkDir(Path("link"));
    ASSERT_TRUE(QFile::link(elsewhere, session().workDir()));
    session().setDatabase(Database("diddlebugdb.pdb", 1));
    form->ExtractDatabase();
    // The extraction gives up and does not work through the link; the check below would also show
    // a copy or an image written there.
    EXPECT_EQ(StatusText(form), kNoImages);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files, QDir::Name), QStringList({"1.bmp", "~sk_temp.bat"}));
}
