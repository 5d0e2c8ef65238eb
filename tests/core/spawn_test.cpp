// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/spawn.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

using sk::spawn::Redirect;
using sk::spawn::Start;
using sk::spawn::Wait;
namespace fs = std::filesystem;

namespace {

// The first element of argv serves as both the program path and the child's own argv[0]. A failed
// start is reported but still goes on to Wait(-1), which gives -1, so the caller's check of the
// exit code fails too.
int RunToEnd(const std::vector<std::string>& argv, const Redirect* redirect = nullptr) {
    int error = 0;
    pid_t pid = Start(argv[0], argv, redirect, &error);
    EXPECT_GT(pid, 0) << "start failed, errno " << error;
    return Wait(pid);
}

}  // namespace

TEST(Spawn, ReportsExitCodesAndSignals) {
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "exit 0"}), 0);
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "exit 3"}), 3);
    // The shell signals itself, and death by signal is reported as in a shell: SIGTERM is 15,
    // giving 143.
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "kill -TERM $$"}), 128 + SIGTERM);
}

TEST(Spawn, WaitIsForOwnChildrenOnly) {
    // To waitpid, 0 and -1 would mean a whole group of children or any child, so Wait has to
    // refuse them.
    EXPECT_EQ(Wait(getppid()), -1);
    EXPECT_EQ(Wait(0), -1);
    EXPECT_EQ(Wait(-1), -1);
    int error = 0;
    pid_t pid = Start("/bin/true", {"/bin/true"}, nullptr, &error);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(Wait(pid), -1);  // reaped once, gone
}

TEST(Spawn, MissingProgramGivesTheErrno) {
    cmdtest::TempDir dir;
    int error = 0;
    EXPECT_EQ(Start(dir / "nosuch", {"nosuch"}, nullptr, &error), -1);
    EXPECT_EQ(error, ENOENT);
    cmdtest::WriteFile(dir / "plain", "data", 0644);
    // The file exists but has no execute bit, hence EACCES and not ENOENT.
    EXPECT_EQ(Start(dir / "plain", {"plain"}, nullptr, &error), -1);
    EXPECT_EQ(error, EACCES);
}

TEST(Spawn, RedirectsByFileName) {
    cmdtest::TempDir dir;
    // The mask belongs to the whole process, so it is put back below; 027 takes group write and
    // all access for others from 0666, leaving 0640.
    mode_t old = umask(027);
    cmdtest::WriteFile(dir / "in.txt", "first\nsecond\n");
    Redirect r;
    r.input = dir / "in.txt";
    r.output = dir / "out.txt";
    EXPECT_EQ(RunToEnd({"/bin/cat"}, &r), 0);
    EXPECT_EQ(cmdtest::ReadFile(dir / "out.txt"), "first\nsecond\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / "out.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // 0666 less the umask
    umask(old);

    r.input.clear();
    r.append = true;
    EXPECT_EQ(RunToEnd({"/bin/echo", "third"}, &r), 0);
    EXPECT_EQ(cmdtest::ReadFile(dir / "out.txt"), "first\nsecond\nthird\n");
    // Without append the old 19 bytes must be cut off, or their tail would follow the new text.
    r.append = false;
    EXPECT_EQ(RunToEnd({"/bin/echo", "new"}, &r), 0);
    EXPECT_EQ(cmdtest::ReadFile(dir / "out.txt"), "new\n");

    // A redirection that cannot be opened stops the start.
    Redirect bad;
    bad.output = dir / "no/such/dir/out.txt";
    int error = 0;
    EXPECT_EQ(Start("/bin/echo", {"/bin/echo"}, &bad, &error), -1);
    EXPECT_EQ(error, ENOENT);
}

TEST(Spawn, RedirectsByDescriptor) {
    cmdtest::TempDir dir;
    // Close-on-exec drops this descriptor in the child, so the text arrives only through copies
    // made for stdout and stderr. Those share one file offset, so "err" lands after "out" and not
    // over it.
    int out = open((dir / "both.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    Redirect r;
    r.outputFd = out;
    r.errorFd = out;
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "echo out; echo err >&2"}, &r), 0);
    close(out);
    EXPECT_EQ(cmdtest::ReadFile(dir / "both.txt"), "out\nerr\n");
}

TEST(Spawn, ChildGetsNoStrayDescriptors) {
    cmdtest::TempDir dir;
    // Opened without close-on-exec on purpose: Start must keep it anyway.
    int leaky = open((dir / "secret").c_str(), O_WRONLY | O_CREAT, 0600);
    // Numbers 0 to 2 are the standard streams, which a child may rightly have open.
    ASSERT_GE(leaky, 3);
    std::string check = "[ -e /proc/self/fd/" + std::to_string(leaky) + " ] && exit 7; exit 0";
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", check}), 0);
    close(leaky);
}

TEST(Spawn, ChildStartsWithDefaultSignals) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    // A blocked mask and an ignored signal both survive exec; were either inherited, the shell
    // would outlive its own kill and exit 0.
    sigprocmask(SIG_BLOCK, &block, &old);
    struct sigaction ignore {}, oldPipe {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &oldPipe);

    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "kill -TERM $$; exit 0"}), 128 + SIGTERM);
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "kill -PIPE $$; exit 0"}), 128 + SIGPIPE);

    sigaction(SIGPIPE, &oldPipe, nullptr);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

TEST(Spawn, ExecutableDirIsTheFolderOfThisProgram) {
    std::string dir = sk::spawn::ExecutableDir();
    ASSERT_FALSE(dir.empty());
    // Compares the directories themselves, so a different spelling or a symbolic link does not
    // matter.
    EXPECT_TRUE(fs::equivalent(dir, SK_BIN_DIR));
}
