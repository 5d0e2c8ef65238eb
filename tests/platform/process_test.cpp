// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include "scratch.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Polls until path has its content (a process not waited for writes it
// with one write, or renames it into place), at most 10 s.
bool AppearsSoon(const QString& path) {
    // Asks for the size and not for existence, because a shell redirection creates the file empty
    // before anything is written. A missing file has size 0 too. A new QFileInfo each time avoids
    // a remembered size.
    const auto written = [&] { return QFileInfo(path).size() > 0; };
    QDeadlineTimer deadline(10000);
    while (!written() && !deadline.hasExpired()) QThread::msleep(5);
    // Looks once more, so a file that was written during the last sleep still counts.
    return written();
}

// Gives each test a folder of its own. PATH belongs to the whole test process, so it is saved
// before each test and put back after it; otherwise a changed PATH would reach the tests that
// follow.
class Processes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        oldPath = qgetenv("PATH");
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    QString at(const QString& name) const { return tmp.path() + "/" + name; }
    // A folder of stand-in programs put in front of (or instead of) PATH.
    QString fakeBin(bool keepPath) {
        const QString bin = at("bin");
        QDir().mkpath(bin);
        qputenv("PATH", keepPath ? (bin.toUtf8() + ":" + oldPath) : bin.toUtf8());
        return bin;
    }
    QTemporaryDir tmp;
    QByteArray oldPath;
};

TEST_F(Processes, StartedProcessIsWaitedForAndReaped) {
    // What it leaves late in its run is there once the wait returns.
    const QString done = at("done.txt");
    const QString pidFile = at("pid.txt");
    // The shell writes its own process number ($$) first and "done" only after 0.2 s, so a call
    // that returned early would find done.txt missing.
    ASSERT_EQ(RunProcess("sh -c \"echo $$ > '" + pidFile + "'; sleep 0.2; echo done > '" + done +
                             "'\"",
                         WindowStyle::Hidden),
              StartError::None);
    EXPECT_EQ(scratch::Read(done), "done\n");
    // Waited for means gone, not a zombie.
    const pid_t pid = scratch::Read(pidFile).trimmed().toInt();
    // A number that cannot be read becomes 0, and kill(0, 0) would ask about the test's own
    // process group and succeed.
    ASSERT_GT(pid, 0);
    // Signal 0 sends nothing and only asks whether the process exists. A zombie still exists and
    // would give 0, so ESRCH shows that it was reaped.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(Processes, ArgumentsWithBlanksAndNonAsciiLetters) {
    const QString out = at(QString::fromUtf8("T\xC3\xABmp dir/args.txt"));
    QDir().mkpath(at(QString::fromUtf8("T\xC3\xABmp dir")));
    const QString script = at(QString::fromUtf8("T\xC3\xABmp dir/show args"));
    // The script writes each argument in brackets to the file named by its first one, so the
    // output shows exactly where the command line was split.
    ASSERT_TRUE(scratch::Script(script, "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$1\"\n"));
    EXPECT_EQ(RunProcess("\"" + script + "\" \"" + out + "\" two\\ \"x y\"", WindowStyle::Hidden), StartError::None);
    EXPECT_EQ(QString::fromUtf8(scratch::Read(out)), "[" + out + "][two\\][x y]");
}

TEST_F(Processes, ARunWorksInItsOwnFolderAndLeavesTheProgramsAlone) {
    const QString folder = at(QString::fromUtf8("T\xC3\xABmp dir/~skribbon"));
    QDir().mkpath(folder);
    const QString before = QDir::currentPath();
    // Written by a relative name, as the converter writes its pictures.
    const QString line = "sh -c \"pwd -P > here.txt\"";
    ASSERT_EQ(RunProcess(line, WindowStyle::Hidden, folder), StartError::None);
    // pwd -P prints the path with symbolic links resolved, so it is compared with the canonical
    // path.
    EXPECT_EQ(QString::fromUtf8(scratch::Read(folder + "/here.txt")).trimmed(),
              QDir(folder).canonicalPath());
    ParallelRuns runs(folder);
    ASSERT_EQ(runs.Start("sh -c \"echo side > beside.txt\"", 7), StartError::None);
    int tag = 0, code = -1;
    // WaitForOne may return without an ended run, so it is called until it reports one. tag and
    // code start at 0 and -1, which differ from the expected 7 and 0, so values left unset would
    // fail.
    while (!runs.WaitForOne(-1, &tag, &code)) {
    }
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(scratch::Read(folder + "/beside.txt"), "side\n");
    // The current folder belongs to the whole process, so the given folder may apply only to the
    // started program.
    EXPECT_EQ(QDir::currentPath(), before);
    // A folder that is gone: no start, in neither form.
    EXPECT_EQ(RunProcess(line, WindowStyle::Hidden, at("gone")), StartError::ProgramNotFound);
    ParallelRuns nowhere(at("gone"));
    EXPECT_EQ(nowhere.Start(line, 1), StartError::ProgramNotFound);
}

TEST_F(Processes, WhyAStartFails) {
    ASSERT_TRUE(scratch::Write(at("not-an-interpreter"), "plain text"));
    ASSERT_TRUE(scratch::Script(at("bad-interpreter"), ""));
    // Replaces the script's content with a first line naming a plain text file as its interpreter.
    // The script is there, but the system cannot run what it names, which counts as NotExecutable.
    ASSERT_TRUE(scratch::Write(at("bad-interpreter"), "#!" + at("not-an-interpreter").toUtf8() + "\n"));
    ASSERT_TRUE(scratch::Script(at("garbage"), ""));
    // The literal is split after \x7F because the E would otherwise be read as another hex digit.
    // The file begins like an ELF program but is none, so the system refuses to load it.
    ASSERT_TRUE(scratch::Write(at("garbage"), QByteArray("\x7F" "ELF\x01\x02 not really", 16)));

    struct Case {
        QString line;
        StartError error;
    };
    const Case cases[] = {
        {"", StartError::EmptyCommandLine},
        {"   ", StartError::EmptyCommandLine},
        {"no-such-program-of-skribbon /c x", StartError::ProgramNotFound},
        {at("missing dir/bugbmp.exe") + " db 1", StartError::ProgramNotFound},
        {"\"" + at("bad-interpreter") + "\"", StartError::NotExecutable},
        {"\"" + at("garbage") + "\"", StartError::Refused},
    };
    // The reason for the failure must not depend on the window style, so each line is tried with
    // both.
    for (const auto& c : cases) {
        EXPECT_EQ(RunProcess(c.line, WindowStyle::Hidden), c.error) << c.line.toStdString();
        EXPECT_EQ(RunProcess(c.line, WindowStyle::Visible), c.error) << c.line.toStdString();
    }
    // Nothing to start in a terminal either.
    for (const char* line : {"", "no-such-program-of-skribbon /c x"})
        EXPECT_FALSE(StartInTerminal(line)) << line;
}

TEST_F(Processes, ShownConsoleProgramGetsATerminalWindow) {
    const QString bin = fakeBin(true);
    const QString log = at("terminal.log");
    const QString ran = at("ran.log");
    // Writes to a .part file and renames it, so the log appears complete. AppearsSoon is content
    // with any content and could otherwise see half a log.
    ASSERT_TRUE(scratch::Script(bin + "/x-terminal-emulator",
                                "printf '[%s]' \"$@\" > \"" + log.toUtf8() + ".part\"\n"
                                "mv \"" + log.toUtf8() + ".part\" \"" + log.toUtf8() + "\"\n"));
    ASSERT_TRUE(scratch::Script(bin + "/console-tool",
                                "printf '[%s]' \"$@\" > \"" + ran.toUtf8() + "\"\n"));

    ASSERT_TRUE(StartInTerminal("console-tool /c \"" + at("a b.bat") + "\""));
    ASSERT_TRUE(AppearsSoon(log));
    // The terminal gets -e, the tool's full path as found on PATH, and then the arguments already
    // split, so the blank in "a b.bat" survives.
    EXPECT_EQ(QString::fromUtf8(scratch::Read(log)),
              "[-e][" + bin + "/console-tool][/c][" + at("a b.bat") + "]");
    EXPECT_FALSE(QFile::exists(ran)) << "started itself besides the terminal";

    // A run waited for is started directly, hidden or shown.
    QFile::remove(log);
    for (const WindowStyle style : {WindowStyle::Hidden, WindowStyle::Visible}) {
        EXPECT_EQ(RunProcess("console-tool /c x", style), StartError::None);
        // Can be read without polling since RunProcess returns after the tool has ended. The file
        // is removed afterwards, so the second style cannot pass on the output of the first.
        EXPECT_EQ(scratch::Read(ran), "[/c][x]");
        QFile::remove(ran);
    }
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(Processes, ShownConsoleProgramWithoutTerminalRunsDirectly) {
    // PATH is now just bin, which holds no terminal.
    const QString bin = fakeBin(false);
    const QString ran = at("ran.log");
    ASSERT_TRUE(scratch::Script(bin + "/console-tool", "echo ran > \"" + ran.toUtf8() + "\"\n"));
    ASSERT_TRUE(StartInTerminal("console-tool"));
    ASSERT_TRUE(AppearsSoon(ran));
    EXPECT_EQ(scratch::Read(ran), "ran\n");
}

// Started from a folder that holds a terminal and a tool of those names
// (a download folder): neither runs; the ones on PATH do.
TEST_F(Processes, ProgramsInTheCurrentFolderAreNotRun) {
    const QString bin = fakeBin(false);
    const QString here = at("downloads");
    const QString ran = at("ran.log");
    QDir().mkpath(here);
    for (const char* name : {"x-terminal-emulator", "console-tool", "regedit"})
        ASSERT_TRUE(scratch::Script(here + "/" + name, "touch \"$0.ran\"\n"));
    ASSERT_TRUE(scratch::Script(bin + "/console-tool", "echo ran > \"" + ran.toUtf8() + "\"\n"));
    // The dot and the empty entry between the two colons both stand for the current folder in a
    // PATH. They come before bin, so a plain search would find the programs in downloads first.
    qputenv("PATH", ".::" + bin.toUtf8());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));

    // EXPECT and not ASSERT up to the point where the old folder is set again: an ASSERT that
    // failed would leave the test early and the process in downloads.
    EXPECT_TRUE(StartInTerminal("console-tool"));
    const bool appeared = AppearsSoon(ran);
    // The only regedit lies in the current folder, so the right answer is that there is none.
    EXPECT_EQ(RunProcess("regedit.exe x.reg", WindowStyle::Visible), StartError::ProgramNotFound);
    QDir::setCurrent(before);
    EXPECT_TRUE(appeared) << "the tool on PATH, started directly";
    for (const char* name : {"x-terminal-emulator", "console-tool", "regedit"})
        EXPECT_FALSE(QFile::exists(here + "/" + name + ".ran")) << name;
}

// Started with nobody waiting: no child is left to reap, not even for a
// moment after it ended.
TEST_F(Processes, AProcessNotWaitedForLeavesNoChild) {
    const QString bin = fakeBin(false);
    const QString ran = at("ran.log");
    ASSERT_TRUE(scratch::Script(bin + "/console-tool", "echo ran > \"" + ran.toUtf8() + "\"\n"));
    ASSERT_TRUE(StartInTerminal("console-tool"));
    ASSERT_TRUE(AppearsSoon(ran));
    // The tool may still be running just after it has written its line. The pause lets it end, so
    // a child left unreaped would show up below.
    QThread::msleep(100);
    errno = 0;
    // With WNOHANG, waitpid gives 0 for a child still running and its number for one that has
    // ended. Only -1 with ECHILD means there is no child at all; errno is cleared first so that an
    // old value cannot pass for it.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Processes, StartsGoThroughTheSeam) {
    TestSeam s;
    // Declared after s, so the guard is destroyed first and s outlives it.
    SeamGuard guard(&s);
    // The fake answers true for every start, so both calls succeed although no program runs. What
    // the seam recorded is then checked: the command lines unchanged, and the terminal flag
    // telling the two kinds of start apart.
    s.fakeStart = [](const QString&) { return true; };
    EXPECT_EQ(RunProcess("regedit.exe \"/x/SkribbonButton.reg\"", WindowStyle::Visible), StartError::None);
    EXPECT_TRUE(StartInTerminal("skribbon-cmd /c \"/x/~sk_temp.bat\""));
    ASSERT_EQ(s.starts.size(), 2u);
    EXPECT_EQ(s.starts[0].commandLine, "regedit.exe \"/x/SkribbonButton.reg\"");
    EXPECT_EQ(s.starts[0].windowStyle, WindowStyle::Visible);
    EXPECT_FALSE(s.starts[0].terminal);
    EXPECT_EQ(s.starts[1].commandLine, "skribbon-cmd /c \"/x/~sk_temp.bat\"");
    EXPECT_TRUE(s.starts[1].terminal);
}

}  // namespace
