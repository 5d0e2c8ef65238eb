#include "platform/process.h"

#include "scratch.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Starts a command line through the real seam and waits for its end.
struct Outcome {
    int64_t pid = 0;
    int error = -1;
};

Outcome StartAndWait(const QString& line, int16_t style = vbHide, bool console = false) {
    Outcome r;
    r.pid = Shell(line, style, &r.error, console);
    if (r.pid == 0) return r;
    const intptr_t h = OpenProcess(SYNCHRONIZE, -1, r.pid);
    EXPECT_EQ(h, r.pid);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    return r;
}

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
    const Outcome r = StartAndWait("sh -c \"sleep 0.2; echo done > '" + done + "'\"");
    ASSERT_GT(r.pid, 0) << "error " << r.error;
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(scratch::Read(done), "done\n");
    // Waited for means gone, not a zombie.
    EXPECT_EQ(::kill(static_cast<pid_t>(r.pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(Processes, ArgumentsWithBlanksAndNonAsciiLetters) {
    const QString out = at(QString::fromUtf8("T\xC3\xABmp dir/args.txt"));
    QDir().mkpath(at(QString::fromUtf8("T\xC3\xABmp dir")));
    const QString script = at(QString::fromUtf8("T\xC3\xABmp dir/show args"));
    ASSERT_TRUE(scratch::Script(script, "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$1\"\n"));
    const Outcome r = StartAndWait("\"" + script + "\" \"" + out + "\" two\\ \"x y\"");
    ASSERT_GT(r.pid, 0) << "error " << r.error;
    EXPECT_EQ(QString::fromUtf8(scratch::Read(out)), "[" + out + "][two\\][x y]");
}

TEST_F(Processes, StartErrorNumbers) {
    ASSERT_TRUE(scratch::Write(at("not-an-interpreter"), "plain text"));
    ASSERT_TRUE(scratch::Script(at("bad-interpreter"), ""));
    ASSERT_TRUE(scratch::Write(at("bad-interpreter"), "#!" + at("not-an-interpreter").toUtf8() + "\n"));
    ASSERT_TRUE(scratch::Script(at("garbage"), ""));
    ASSERT_TRUE(scratch::Write(at("garbage"), QByteArray("\x7F" "ELF\x01\x02 not really", 16)));

    struct Case {
        QString line;
        int error;
    };
    const Case cases[] = {
        {"", ErrInvalidCall},
        {"   ", ErrInvalidCall},
        {"no-such-program-of-skribbon /c x", ErrFileNotFound},
        {at("missing dir/bugbmp.exe") + " db 1", ErrFileNotFound},
        {"\"" + at("bad-interpreter") + "\"", ErrPermissionDenied},
        {"\"" + at("garbage") + "\"", ErrCannotStart},
    };
    for (const auto& c : cases) {
        int error = 0;
        EXPECT_EQ(Shell(c.line, vbHide, &error), 0) << c.line.toStdString();
        EXPECT_EQ(error, c.error) << c.line.toStdString();
    }
}

TEST_F(Processes, WaitWithTimeLimitAndUnknownHandles) {
    int error = 0;
    const int64_t pid = Shell("sleep 60", vbHide, &error);
    ASSERT_GT(pid, 0) << "error " << error;
    const intptr_t h = OpenProcess(SYNCHRONIZE, -1, pid);
    ASSERT_EQ(h, pid);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);

    // A process that is not ours cannot be opened, and the wait for that
    // returns at once.
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, -1, ::getpid()), 0);
    EXPECT_EQ(WaitForSingleObject(0, INFINITE), WAIT_FAILED);
}

TEST_F(Processes, ShownConsoleProgramGetsATerminalWindow) {
    const QString bin = fakeBin(true);
    const QString log = at("terminal.log");
    const QString ran = at("ran.log");
    ASSERT_TRUE(scratch::Script(bin + "/x-terminal-emulator",
                                "printf '[%s]' \"$@\" > \"" + log.toUtf8() + "\"\n"));
    ASSERT_TRUE(scratch::Script(bin + "/console-tool",
                                "printf '[%s]' \"$@\" > \"" + ran.toUtf8() + "\"\n"));

    Outcome r = StartAndWait("console-tool /c \"" + at("a b.bat") + "\"", vbNormalFocus, true);
    ASSERT_GT(r.pid, 0) << "error " << r.error;
    EXPECT_EQ(QString::fromUtf8(scratch::Read(log)),
              "[-e][" + bin + "/console-tool][/c][" + at("a b.bat") + "]");
    EXPECT_FALSE(QFile::exists(ran)) << "started itself besides the terminal";

    // Hidden, or not a console program: started directly.
    QFile::remove(log);
    r = StartAndWait("console-tool /c x", vbHide, true);
    EXPECT_EQ(scratch::Read(ran), "[/c][x]");
    QFile::remove(ran);
    r = StartAndWait("console-tool /c x", vbNormalFocus, false);
    EXPECT_EQ(scratch::Read(ran), "[/c][x]");
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(Processes, ShownConsoleProgramWithoutTerminalRunsDirectly) {
    const QString bin = fakeBin(false);
    const QString ran = at("ran.log");
    ASSERT_TRUE(scratch::Script(bin + "/console-tool", "echo ran > \"" + ran.toUtf8() + "\"\n"));
    StartAndWait("console-tool", vbNormalFocus, true);
    EXPECT_EQ(scratch::Read(ran), "ran\n");
}

TEST_F(Processes, ShellGoesThroughTheSeam) {
    TestSeam s;
    SeamGuard guard(&s);
    s.fakeStart = [](const QString&) { return true; };
    int error = -1;
    EXPECT_EQ(Shell("regedit.exe \"/x/SkribbonButton.reg\"", vbNormalFocus, &error, false),
              s.fakePid);
    ASSERT_EQ(s.starts.size(), 1u);
    EXPECT_EQ(s.starts[0].commandLine, "regedit.exe \"/x/SkribbonButton.reg\"");
    EXPECT_EQ(s.starts[0].windowStyle, vbNormalFocus);
    // A pid that is not one of ours: nothing to open, the wait returns at once.
    EXPECT_EQ(OpenProcess(SYNCHRONIZE, -1, s.fakePid), 0);
}

}  // namespace
