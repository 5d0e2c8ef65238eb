// SPDX-License-Identifier: GPL-3.0-or-later
#include "extraction/bugbmp_invocation.h"

#include "app/build_info.h"
#include "app/outside_run.h"
#include "app/session.h"
#include "pdbwriter/pdb_writer.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/scratch.h"
#include "platform/workdir.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace {

// Checks how the converter is launched: the listing goes through a batch file run by the command
// interpreter, while a single image starts the converter directly. The fixture fills one Session
// with paths, and the expected texts are rebuilt from whatever paths that Session holds when they
// are asked for. Tests that launch or report something put a TestSeam in place through a
// SeamGuard; it records starts and messages while the real processes still run, unless the test
// sets fakeStart. The batch has to be written before the listing or the visible retry, since both
// start that file.
const QString kQ = "\"";

// A work directory, a converter and an interpreter in folders whose names
// hold blanks and letters beyond ASCII, and a fixture database copy.
class Invocation : public ::testing::Test {
protected:
    // A failed ASSERT in here makes googletest skip the test body, so no test runs with half of
    // its programs in place.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        const QString root = tmp.path();
        ASSERT_TRUE(QDir().mkpath(root + "/T\u00EBmp dir"));
        QString reason;
        // Only the parent folder exists so far; preparing ~skribbon itself is left to
        // EnsureWorkDir.
        session.setWorkDir(root + "/T\u00EBmp dir/~skribbon");
        ASSERT_TRUE(EnsureWorkDir(session.workDir(), &reason)) << reason.toStdString();
        session.setConverter(root + "/Prog \u00FC files/bugbmp.exe");
        ASSERT_TRUE(CopyFileMakingFolders(SK_BIN_DIR "/bugbmp.exe", session.converter()));
        session.setCommandInterpreter(root + "/cmd dir/skribbon-cmd");
        ASSERT_TRUE(CopyFileMakingFolders(SK_BIN_DIR "/skribbon-cmd", session.commandInterpreter()));
        // Nothing is created at this path. It serves as text in the messages, while the converter
        // is given the work copy set below.
        session.setDatabase(root + "/orig/diddlebugdb.pdb");
        session.setWorkCopy(session.workDir() + "/DiddleBugDB.pdb");
        startDir = QDir::currentPath();
    }
    void TearDown() override { EXPECT_EQ(QDir::currentPath(), startDir) << "no run moves the program"; }
    // Writes straight to the work copy, so a test needs no original database and no copying step.
    bool writeDatabase(const std::vector<uint8_t>& bytes) {
        return fixtures::WriteFile(session.workCopy().toStdString(), bytes);
    }
    QString batchPath() const { return session.workDir() + "/~sk_temp.bat"; }
    QString reportPath() const { return session.workDir() + "/~sk_temp.out"; }
    // Spelled out by hand as bytes, so line ends and encoding count too: every line ends in CR LF,
    // and the accented letters of the folders take two bytes each in UTF-8. All three paths are
    // quoted because their folders hold blanks, the report path after the redirection included.
    QByteArray expectedBatch() const {
        return "@echo off\r\n" +
               (kQ + session.converter() + kQ + " " + kQ + session.workCopy() + kQ + " >" + kQ + session.workDir() +
                "/~sk_temp.out" + kQ)
                   .toUtf8() +
               "\r\ncls\r\n";
    }
    // Reads the session at the moment of the call, so a test that swaps a path must call this
    // while the session still holds the paths the run used.
    QString expectedError(int number) const {
        return "Unexpected Error: " + QString::number(number) + "\n\nPath to BugBMP: " +
               session.converter() + "\nPath to dir ~skribbon: " + session.workDir() +
               "\nPath to orig. database: " + session.database() +
               "\nPath to temp. database: " + session.workCopy() +
               "\n\nIf you want to report this error to the author, send the whole text of "
               "this message to <" +
               ContactEmail() + ">.";
    }

    QTemporaryDir tmp;
    QString startDir;
    Session session;
};

TEST_F(Invocation, BatchFileIsExactlyThreeLines) {
    WriteListingBatch(session);
    EXPECT_EQ(scratch::Read(batchPath()), expectedBatch());
    // Written again it is replaced, not added to.
    WriteListingBatch(session);
    EXPECT_EQ(scratch::Read(batchPath()), expectedBatch());
}

TEST_F(Invocation, ListingAndPerImageRunsWithTheRealConverter) {
    struct Case {
        const char* label;
        std::vector<uint8_t> database;
        const char* totalLine;
        // Points at one of the vectors declared below, which must outlive the table.
        const std::vector<fixtures::Sketch>* sketches;
        // Also the expected height, as the sketches are square.
        int width;
    };
    const auto bug = fixtures::PatternSketches(3);
    const auto hr = fixtures::PatternSketches(2, 320);
    const auto diddle = fixtures::PatternSketches(2);
    const Case cases[] = {
        {"DiddleBugDB", fixtures::MakeDiddleBugDB(bug),
         "Database format: Compressed.  Total: 3 bitmap(s).", &bug, 160},
        {"DiddleBugHRDB", fixtures::MakeDiddleBugDB(hr, true),
         "Database format: Compressed.  Total: 2 bitmap(s).", &hr, 320},
        {"DiddleDB", fixtures::MakeDiddleDB(diddle),
         "Database format: Uncompressed.  Total: 2 bitmap(s).", &diddle, 160},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto& sketches = *c.sketches;
        ASSERT_TRUE(writeDatabase(c.database));
        // Drops the report of the previous case, so a listing that writes nothing cannot pass on
        // old text. In the first case there is nothing to remove, and the result is ignored.
        QFile::remove(reportPath());
        // A new seam for each case starts the counts at zero: starts[0] is the listing and
        // starts[1] the single image.
        TestSeam s;
        SeamGuard guard(&s);

        WriteListingBatch(session);
        EXPECT_TRUE(RunListing(session));
        EXPECT_TRUE(s.messages.empty());
        ASSERT_EQ(s.starts.size(), 1u);
        EXPECT_EQ(s.starts[0].commandLine,
                  kQ + session.commandInterpreter() + kQ + " /c " + kQ + session.workDir() + "/~sk_temp.bat" + kQ);
        EXPECT_EQ(s.starts[0].windowStyle, WindowStyle::Hidden);
        EXPECT_FALSE(s.starts[0].terminal);
        // The wait covered the converter: the report is complete on return.
        const QByteArray report = scratch::Read(reportPath());
        // Carriage returns go first so that contains() can match the total line as a whole list
        // entry, whichever line end the report uses.
        const QStringList lines = QString::fromUtf8(report).remove('\r').split('\n');
        EXPECT_TRUE(lines.contains(c.totalLine)) << report.constData();

        // One image, written where the run was started: the work directory.
        const int n = static_cast<int>(sketches.size());
        // Image numbers count from 1, so n is the last sketch: with three sketches the run writes
        // 3.bmp, which is compared with sketches[2].
        EXPECT_TRUE(RunPerImage(session, n));
        ASSERT_EQ(s.starts.size(), 2u);
        EXPECT_EQ(s.starts[1].commandLine, PerImageCommandLine(session, n));
        // The folder belongs to the start and not to the program, whose own current directory
        // TearDown expects unchanged.
        EXPECT_EQ(s.starts[1].folder, session.workDir());
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        const QString image = session.workDir() + "/" + QString::number(n) + ".bmp";
        ASSERT_TRUE(fixtures::ReadBmp(image.toStdString(), width, height, pixels));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.width);
        EXPECT_TRUE(pixels == sketches.back().bitmap);
        // The second and third cases both write 2.bmp; an image left here could stand in for one
        // the next case failed to write.
        ASSERT_TRUE(QFile::remove(image));
    }
}

TEST_F(Invocation, MissingProgramsGiveTheUnexpectedError) {
    ASSERT_TRUE(writeDatabase(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1))));
    struct Case {
        const char* label;
        QString interpreter;
        QString converter;
        bool listing;
    };
    // The table copies the good paths before the loop changes the session, so the second case gets
    // the working interpreter back. The missing converter is tried with a per-image run because a
    // listing starts the interpreter, which would succeed.
    const Case cases[] = {
        {"interpreter missing", tmp.path() + "/gone/skribbon-cmd", session.converter(), true},
        {"converter missing", session.commandInterpreter(), tmp.path() + "/gone/bugbmp.exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        session.setCommandInterpreter(c.interpreter);
        session.setConverter(c.converter);
        TestSeam s;
        SeamGuard guard(&s);
        bool ran = true;
        if (c.listing) {
            WriteListingBatch(session);
            ran = RunListing(session);
        } else {
            ran = RunPerImage(session, 1);
        }
        EXPECT_FALSE(ran);
        ASSERT_EQ(s.messages.size(), 1u);
        // Both cases end in the number for a program that is not found, and the text names the
        // missing path just set in the session.
        EXPECT_EQ(s.messages[0].prompt, expectedError(53));
        EXPECT_EQ(s.messages[0].icon, QMessageBox::Critical);
        EXPECT_EQ(s.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(s.messages[0].title, "Skribbon");
        EXPECT_FALSE(QFile::exists(session.workDir() + "/1.bmp"));
    }
}

// Each reason a start fails for keeps the number its message has always
// shown.
TEST_F(Invocation, TheUnexpectedErrorNamesEachReasonByItsNumber) {
    const std::pair<StartError, int> cases[] = {
        {StartError::ProgramNotFound, 53},
        {StartError::NotExecutable, 70},
        {StartError::EmptyCommandLine, 5},
        {StartError::Refused, 7},
    };
    for (const auto& [reason, number] : cases) {
        TestSeam s;
        SeamGuard guard(&s);
        // Called directly with the reason, so no start has to be made to fail in each of these
        // ways.
        ShowRunError(session, reason);
        ASSERT_EQ(s.messages.size(), 1u) << number;
        EXPECT_EQ(s.messages[0].prompt, expectedError(number));
        EXPECT_EQ(s.messages[0].icon, QMessageBox::Critical);
    }
}

TEST_F(Invocation, RunAndWaitReturnsWhetherTheRunEnded) {
    TestSeam s;
    SeamGuard guard(&s);
    const QString stamp = session.workDir() + "/done";
    // The pause delays the stamp file: a call that returned early would find it absent. The single
    // quotes keep the blank in the work directory's name from splitting the path in the shell.
    EXPECT_TRUE(RunAndWait(session, "sh -c \"sleep 0.2; echo > '" + stamp + "'\"", WindowStyle::Hidden));
    EXPECT_TRUE(QFile::exists(stamp));  // returned only once it had ended

    // Before start-up has set a path, the labels stand alone.
    session = Session();
    EXPECT_FALSE(RunAndWait(session, "no-regedit-of-skribbon.exe \"/x/SkribbonButton.reg\"",
                            WindowStyle::Visible));
    // One seam covers both runs, so a single message also shows that the successful run gave none.
    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].prompt, expectedError(53));
    EXPECT_TRUE(s.messages[0].prompt.contains("Path to BugBMP: \nPath to dir ~skribbon: \n"));
}

TEST_F(Invocation, ListingWithMissingConverterIsNoRunError) {
    // What is started is the interpreter, and that starts fine.
    session.setConverter(tmp.path() + "/gone/bugbmp.exe");
    TestSeam s;
    SeamGuard guard(&s);
    WriteListingBatch(session);
    // True means only that the interpreter ran; a converter that failed inside the batch shows in
    // the report, which then lacks its total line.
    EXPECT_TRUE(RunListing(session));
    EXPECT_TRUE(s.messages.empty());
    EXPECT_FALSE(scratch::Read(reportPath()).contains("Total:"));
}

TEST_F(Invocation, VisibleRetryShowsWhyAndStartsTheBatchShown) {
    TestSeam s;
    SeamGuard guard(&s);
    // The start is still recorded, so its command line and window can be checked below although
    // nothing runs.
    s.fakeStart = [](const QString&) { return true; };  // no terminal window in a test
    WriteListingBatch(session);
    VisibleRetry(session);

    ASSERT_EQ(s.messages.size(), 1u);
    EXPECT_EQ(s.messages[0].prompt,
              "Skribbon could not get output from BugBMP using \"~sk_temp.bat\".\n"
              "\"~sk_temp.bat\" will be executed visible now to show the output.\n\n"
              "Path to BugBMP: " + session.converter() + "\nPath to dir ~skribbon: " + session.workDir() +
                  "\nPath to orig. database: " + session.database() +
                  "\nPath to temp. database: " + session.workCopy() +
                  "\n\nIf you want to report this error to the author, send the whole text "
                  "of this message\nand anything you can get from the DOS-box.");
    EXPECT_EQ(s.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(s.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(s.messages[0].title, "Skribbon");
    EXPECT_EQ(scratch::Read(batchPath()), expectedBatch());  // still three lines
    ASSERT_EQ(s.starts.size(), 1u);
    // The same command line as the hidden listing; what differs is the window style and the
    // terminal.
    EXPECT_EQ(s.starts[0].commandLine,
              kQ + session.commandInterpreter() + kQ + " /c " + kQ + session.workDir() + "/~sk_temp.bat" + kQ);
    EXPECT_EQ(s.starts[0].windowStyle, WindowStyle::Visible);
    EXPECT_TRUE(s.starts[0].terminal);
}

}  // namespace
