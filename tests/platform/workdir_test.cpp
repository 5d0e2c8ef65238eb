// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/workdir.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link gives its own mode and not its target's. The mask drops the file type and
// keeps the permission and special bits. A failed call gives 0, which no test here expects, so a
// missing path fails the comparison.
mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(path.toUtf8().constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class WorkDirRules : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString at(const QString& name) const { return tmp.path() + "/" + name; }
    QTemporaryDir tmp;
};

TEST_F(WorkDirRules, CreatedPrivateEvenUnderAWideUmask) {
    const QString dir = at(QString::fromUtf8("T\xC3\xABmp dir/~skribbon"));
    // Only the parent is made here. EnsureWorkDir makes the last part alone; a path with missing
    // parents is refused, as a later test shows.
    ASSERT_TRUE(QDir().mkpath(at(QString::fromUtf8("T\xC3\xABmp dir"))));
    EXPECT_EQ(CheckWorkDir(dir), WorkDirCheck::Missing);
    // With no umask to take bits away, 0700 can come only from EnsureWorkDir itself. The umask
    // belongs to the whole process, so it is put back before the first expectation.
    const mode_t old = ::umask(0);
    // Success must empty the reason, not just leave it alone.
    QString reason = "stale";
    const bool ok = EnsureWorkDir(dir, &reason);
    ::umask(old);
    EXPECT_TRUE(ok);
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ModeOf(dir), 0700u);
    EXPECT_EQ(CheckWorkDir(dir), WorkDirCheck::Usable);
    EXPECT_TRUE(EnsureWorkDir(dir, nullptr));  // a second time: already there
}

TEST_F(WorkDirRules, OwnWideDirectoryIsTightened) {
    const QString dir = at("~skribbon");
    ASSERT_EQ(::mkdir(dir.toUtf8().constData(), 0700), 0);
    // The umask cuts the mode given to mkdir (0777 under 022 becomes 0755); chmod sets it exactly.
    ASSERT_EQ(::chmod(dir.toUtf8().constData(), 0777), 0);
    EXPECT_EQ(CheckWorkDir(dir), WorkDirCheck::NotPrivate);
    EXPECT_TRUE(EnsureWorkDir(dir, nullptr));
    EXPECT_EQ(ModeOf(dir), 0700u);
}

TEST_F(WorkDirRules, LinkAndFileAreRefusedAndLeftAlone) {
    const QString target = at("elsewhere");
    ASSERT_EQ(::mkdir(target.toUtf8().constData(), 0755), 0);
    ASSERT_EQ(::chmod(target.toUtf8().constData(), 0755), 0);
    const QString link = at("~skribbon");
    ASSERT_EQ(::symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0);

    EXPECT_EQ(CheckWorkDir(link), WorkDirCheck::IsLink);
    QString reason;
    EXPECT_FALSE(EnsureWorkDir(link, &reason));
    EXPECT_EQ(reason, "The work directory " + link + " is a link, not a directory.");
    EXPECT_EQ(ModeOf(target), 0755u);  // the link's target is not touched

    const QString file = at("plain");
    ASSERT_TRUE(scratch::Write(file, "x"));
    EXPECT_EQ(CheckWorkDir(file), WorkDirCheck::NotADirectory);
    // The reason still holds the link's message, so the next comparison also shows that it is
    // replaced.
    EXPECT_FALSE(EnsureWorkDir(file, &reason));
    EXPECT_EQ(reason, "The work directory " + file + " is not a directory.");

    EXPECT_FALSE(EnsureWorkDir(at("no/such/parent/~skribbon"), &reason));
    EXPECT_TRUE(reason.startsWith("The work directory " + at("no/such/parent/~skribbon") +
                                  " could not be created"))
        << reason.toStdString();
}

TEST_F(WorkDirRules, ForeignDirectoryIsRefused) {
    // Root could change the mode of any directory, so the refusal below rests on the owner and not
    // on a failed chmod.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
    const QString dir = at("~skribbon");
    ASSERT_EQ(::mkdir(dir.toUtf8().constData(), 0777), 0);
    ASSERT_EQ(::chmod(dir.toUtf8().constData(), 0777), 0);
    // Any id other than the caller's, which is 0 here, makes the directory foreign.
    ASSERT_EQ(::chown(dir.toUtf8().constData(), 65534, 65534), 0);

    EXPECT_EQ(CheckWorkDir(dir), WorkDirCheck::ForeignOwner);
    QString reason;
    EXPECT_FALSE(EnsureWorkDir(dir, &reason));
    EXPECT_EQ(reason, "The work directory " + dir + " belongs to another user.");
    EXPECT_EQ(ModeOf(dir), 0777u);  // not ours to change
}

}  // namespace
