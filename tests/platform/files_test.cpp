// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
    }
    QString at(const QString& name) const { return root + "/" + name; }
    void file(const QString& name, const QByteArray& bytes = "x") {
        ASSERT_TRUE(scratch::Write(at(name), bytes)) << name.toStdString();
    }
    void dir(const QString& name) { ASSERT_TRUE(QDir().mkpath(at(name))); }

    QTemporaryDir tmp;
    QString root;
};

// Names chosen so that each form skips an earlier entry in name order:
// ".hdir" < ".hidden.txt" < "0dir.txt" < "a.txt" < "b.txt".
TEST_F(Files, DirFormsAndFirstMatchInNameOrder) {
    file("b.txt");
    file("a.txt");
    file(".hidden.txt");
    dir("0dir.txt");
    dir(".hdir");
    dir("sub");
    file("sub/x.txt");

    struct Case {
        const char* path;
        Lookup lookup;
        const char* expected;
    };
    const Case cases[] = {
        {"*.txt", Lookup::Normal, "a.txt"},
        {"*.txt", Lookup::WithHidden, ".hidden.txt"},
        {"*.txt", Lookup::Folders, "0dir.txt"},
        {"*", Lookup::Folders, ".hdir"},
        {"?.txt", Lookup::Normal, "a.txt"},
        {"b.t?t", Lookup::Normal, "b.txt"},
        {"*.bmp", Lookup::WithHidden, ""},
        // direct look-ups
        {"a.txt", Lookup::Normal, "a.txt"},
        {"A.txt", Lookup::Normal, ""},  // letter case counts
        {".hidden.txt", Lookup::Normal, ""},
        {".hidden.txt", Lookup::WithHidden, ".hidden.txt"},
        {"sub", Lookup::Normal, ""},
        {"sub", Lookup::Folders, "sub"},
        {"a.txt", Lookup::Folders, ""},
        {"sub/x.txt", Lookup::Normal, "x.txt"},
        // wildcards count in the last part only
        {"s*b/x.txt", Lookup::Normal, ""},
        {"missing/*", Lookup::WithHidden, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Dir(at(c.path), c.lookup), QString(c.expected))
            << c.path << " look-up " << static_cast<int>(c.lookup);
}

TEST_F(Files, DirKeepsTheStoredNameOfAMatch) {
    file("DiddleBugDB.PDB");
    EXPECT_EQ(Dir(at("*.PDB")), "DiddleBugDB.PDB");
    EXPECT_EQ(Dir(at("*.pdb")), "");  // Linux names keep their case
    EXPECT_EQ(Dir(""), "");
}

TEST_F(Files, KillDeletesMatchingFilesOfTheOneFolderOnly) {
    file("1.bmp");
    file("2.bmp");
    file(".3.bmp");
    file("keep.txt");
    dir("dir.bmp");
    file("dir.bmp/inside.bmp");
    dir("sub");
    file("sub/4.bmp");
    dir("outside");
    file("outside/victim.bmp", "precious");
    ASSERT_EQ(::symlink(at("outside/victim.bmp").toUtf8().constData(),
                        at("link.bmp").toUtf8().constData()),
              0);
    ASSERT_EQ(::symlink(at("outside").toUtf8().constData(), at("dirlink.bmp").toUtf8().constData()),
              0);

    EXPECT_TRUE(Kill(at("*.bmp")));

    EXPECT_EQ(scratch::Entries(root), (QStringList{"dir.bmp", "keep.txt", "outside", "sub"}));
    EXPECT_EQ(scratch::Entries(at("dir.bmp")), QStringList{"inside.bmp"});
    EXPECT_EQ(scratch::Entries(at("sub")), QStringList{"4.bmp"});
    EXPECT_EQ(scratch::Read(at("outside/victim.bmp")), "precious");
}

TEST_F(Files, KillWithoutMatchOrSingleName) {
    file("~sk_temp.bat");
    file("~sk_temp.out");
    EXPECT_TRUE(Kill(at("*.pdb")));
    EXPECT_EQ(scratch::Entries(root).size(), 2);
    EXPECT_TRUE(Kill(at("~sk_temp.bat")));
    EXPECT_EQ(scratch::Entries(root), QStringList{"~sk_temp.out"});
}

TEST_F(Files, FileCopyReplacesTargetAndKeepsMode) {
    file("src.bin", QByteArray("new content\0with a NUL", 23));
    dir("target");
    file("target/old.bin", "old");
    ASSERT_TRUE(QFile::setPermissions(at("src.bin"), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner));

    ASSERT_TRUE(FileCopy(at("src.bin"), at("target/old.bin")));
    EXPECT_EQ(scratch::Read(at("target/old.bin")), QByteArray("new content\0with a NUL", 23));
    EXPECT_TRUE(QFileInfo(at("target/old.bin")).isExecutable());
    EXPECT_EQ(scratch::Entries(at("target")), QStringList{"old.bin"});  // no temporary left
}

TEST_F(Files, FileCopyFailuresLeaveNoTarget) {
    file("src.bin", "data");
    dir("target");
    file("target/existing.bin", "keep me");

    EXPECT_FALSE(FileCopy(at("missing.bin"), at("target/existing.bin")));
    EXPECT_EQ(scratch::Read(at("target/existing.bin")), "keep me");
    EXPECT_FALSE(FileCopy(at("src.bin"), at("no/such/folder/x.bin")));
    EXPECT_FALSE(QFileInfo::exists(at("no")));
    EXPECT_FALSE(FileCopy(at("src.bin"), at("target")));  // a folder is no target
    // A source that fails while it is read.
    EXPECT_FALSE(FileCopy("/proc/self/mem", at("target/mem.bin")));
    EXPECT_EQ(scratch::Entries(at("target")), QStringList{"existing.bin"});
}

TEST_F(Files, ShellCopyFileCreatesMissingFolders) {
    file("1.bmp", "BMnew");
    ASSERT_TRUE(ShellCopyFile(at("1.bmp"), at("a b/c/copy.bmp")));
    EXPECT_EQ(scratch::Read(at("a b/c/copy.bmp")), "BMnew");
    file("2.bmp", "BMother");
    ASSERT_TRUE(ShellCopyFile(at("2.bmp"), at("a b/c/copy.bmp")));
    EXPECT_EQ(scratch::Read(at("a b/c/copy.bmp")), "BMother");
}

TEST_F(Files, RmDirOnlyEmpty) {
    dir("work");
    file("work/f");
    EXPECT_FALSE(RmDir(at("work")));
    ASSERT_TRUE(Kill(at("work/*")));
    EXPECT_TRUE(RmDir(at("work")));
    EXPECT_FALSE(QFileInfo::exists(at("work")));
}

TEST_F(Files, CurrentFolder) {
    const QString before = CurDir();
    ASSERT_TRUE(ChDir(root));
    EXPECT_EQ(QDir(CurDir()).canonicalPath(), QDir(root).canonicalPath());
    EXPECT_FALSE(ChDir(at("missing")));
    EXPECT_EQ(QDir(CurDir()).canonicalPath(), QDir(root).canonicalPath());
    ChDir(before);
}

TEST(FilePaths, ParentAndName) {
    struct Case {
        const char* path;
        const char* parent;
        const char* name;
    };
    const Case cases[] = {
        {"/tmp/~skribbon/1.bmp", "/tmp/~skribbon", "1.bmp"},
        {"/doodledb.pdb", "/", "doodledb.pdb"},
        {"doodledb.pdb", "", "doodledb.pdb"},
        {"/tmp/x/", "/tmp/x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentOf(c.path), QString(c.parent)) << c.path;
        EXPECT_EQ(NameOf(c.path), QString(c.name)) << c.path;
    }
}

}  // namespace
