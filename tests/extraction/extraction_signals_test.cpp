// SPDX-License-Identifier: GPL-3.0-or-later
// The extraction on its own, with a plain widget for the busy window and
// no main window: what it tells through its signals, in order, and what it
// leaves in the session.
#include "extraction/extraction.h"

#include "app/session.h"
#include "pdbwriter/pdb_writer.h"
#include "platform/workdir.h"
#include "support/main_window_test.h"

#include <QWidget>

#include <vector>

namespace {

// Every signal of the extraction adds one line to told, so a test compares the whole sequence in
// one check. The tests only set the database in the session and call run().
class ExtractionAlone : public MainWindowTest {
protected:
    void SetUp() override {
        // A fatal failure in the base's SetUp ends only that function; this check ends this one
        // too, before it uses a session that may not be ready.
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        QString reason;
        ASSERT_TRUE(EnsureWorkDir(session().workDir(), &reason)) << reason.toStdString();
        extraction = std::make_unique<Extraction>(session(), &window);
        auto record = [this](const QString& what) { told << what; };
        QObject::connect(extraction.get(), &Extraction::begun, [=] { record("begun"); });
        QObject::connect(extraction.get(), &Extraction::databaseAccepted, [=] { record("accepted"); });
        // Text and tip are joined without a mark between them, so the expected lines, which hold
        // the text alone, also show that the tip was empty.
        QObject::connect(extraction.get(), &Extraction::statusChanged,
                         [=](const QString& text, const QString& tip) { record("status " + text + tip); });
        QObject::connect(extraction.get(), &Extraction::runsBegun, [=](int count, const QString& status) {
            record("runs " + QString::number(count) + " " + status);
        });
        // The status that comes with an ended run names the next image; after the last run it is
        // empty, which leaves "ended 2 " with a blank at its end.
        QObject::connect(extraction.get(), &Extraction::runsProgressed, [=](int ended, const QString& status) {
            record("ended " + QString::number(ended) + " " + status);
        });
        QObject::connect(extraction.get(), &Extraction::runsEnded, [=] { record("runs over"); });
        QObject::connect(extraction.get(), &Extraction::failed,
                         [=](const QString& status) { record("failed " + status); });
        QObject::connect(extraction.get(), &Extraction::finished, [=] { record("finished"); });
    }

    // Declared before the extraction, which is given a pointer to it, so that the window is
    // destroyed after it.
    QWidget window;
    std::unique_ptr<Extraction> extraction;
    QStringList told;
};

TEST_F(ExtractionAlone, TellsEachStepAndFillsTheSession) {
    const std::vector<fixtures::Sketch> sketches = {{"First", fixtures::PatternBitmap(1)},
                                                    {"", fixtures::PatternBitmap(2)}};
    // The file name says nothing of the database's kind, yet the copy is expected as
    // diddlebugdb.pdb: the kind is found from the contents.
    session().setDatabase(Database("palm/My Backup.pdb", sketches));

    // Comes back only when all runs are over, so told is complete without waiting on an event
    // loop.
    extraction->run();

    EXPECT_EQ(told, QStringList({"begun", "accepted", "status Detecting number of images in database.",
                                 "runs 2 Extracting image 1 from database.",
                                 "ended 1 Extracting image 2 from database.", "ended 2 ", "runs over",
                                 "status 2 image(s) extracted from database.", "finished"}));
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(session().imageCount(), 2);
    EXPECT_EQ(session().sketchNames().value(0), "First");
    EXPECT_TRUE(session().compressedFormat());
    ASSERT_NE(session().details(), nullptr);
    EXPECT_EQ(session().details()->sketches.size(), 2u);
    // The copy bears the name of its kind, and is gone once the pictures are there.
    EXPECT_EQ(session().workCopy(), session().workDir() + "/diddlebugdb.pdb");
    EXPECT_EQ(WorkDirFiles(), QStringList({"1.bmp", "2.bmp"}));
    ExpectImages(sketches);
}

struct RefusedCase {
    const char* name;
    const char* file;               // under the test's folder; "" for none written
    // Empty bytes mean that no file is written, and the path then leads nowhere.
    std::vector<uint8_t> bytes;
    QStringList told;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ExtractionRefuses : public ExtractionAlone, public ::testing::WithParamInterface<RefusedCase> {};

// A file that is no sketch database stops before the recent list takes it;
// one without sketches after the listing.
TEST_P(ExtractionRefuses, StopsWithTheStatusOfItsStep) {
    const RefusedCase& c = GetParam();
    const QString path = Path(c.file);
    if (!c.bytes.empty()) WriteDatabase(c.file, c.bytes);
    session().setDatabase(path);

    extraction->run();

    EXPECT_EQ(told, c.told);
    EXPECT_EQ(session().imageCount(), 0);
    EXPECT_TRUE(Entries(session().workDir()).filter(".bmp").isEmpty());
}

// "accepted" parts the cases: a missing file and 200 letters fail before it with the same status,
// the database with no sketches after it, once the listing has run. None of them tells of image
// runs.
INSTANTIATE_TEST_SUITE_P(
    Steps, ExtractionRefuses,
    ::testing::Values(
        RefusedCase{"Missing", "gone/diddlebugdb.pdb", {},
                    {"begun", "failed Please choose a Diddle or DiddleBug database."}},
        RefusedCase{"NotADatabase", "notes.pdb", std::vector<uint8_t>(200, 'x'),
                    {"begun", "failed Please choose a Diddle or DiddleBug database."}},
        RefusedCase{"NoSketches", "empty/diddlebugdb.pdb", fixtures::MakeDiddleBugDB({}),
                    {"begun", "accepted", "status Detecting number of images in database.",
                     "failed The database holds no sketches."}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
