// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Each test works in its own temporary folder, removed with the fixture. Names given to the
// helpers are relative to it.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
    }
    QString at(const QString& name) const { return root + "/" + name; }
    void file(const QString& name, const QByteArray& bytes = "x") {
        // Like any ASSERT in a helper, a failure ends the helper only; the test itself goes on.
        ASSERT_TRUE(scratch::Write(at(name), bytes)) << name.toStdString();
    }
    void dir(const QString& name) { ASSERT_TRUE(QDir().mkpath(at(name))); }

    QTemporaryDir tmp;
    QString root;
};

TEST_F(Files, RemoveFilesDeletesMatchingFilesOfTheOneFolderOnly) {
    file("1.bmp");
    file("UPPER.BMP");  // letter case counts
    file("2.bmp");
    file(".3.bmp");
    file("keep.txt");
    dir("dir.bmp");
    file("dir.bmp/inside.bmp");
    dir("sub");
    file("sub/4.bmp");
    dir("outside");
    file("outside/victim.bmp", "precious");
    // One link leads to a file, the next to a folder, both outside the pattern's reach. Matching
    // links are removed themselves, and what they lead to must stay.
    ASSERT_EQ(::symlink(at("outside/victim.bmp").toUtf8().constData(),
                        at("link.bmp").toUtf8().constData()),
              0);
    ASSERT_EQ(::symlink(at("outside").toUtf8().constData(), at("dirlink.bmp").toUtf8().constData()),
              0);

    // A link that leads nowhere looks missing to a check that follows links, so it has to be
    // matched by its own name.
    ASSERT_EQ(::symlink(at("nowhere").toUtf8().constData(), at("broken.bmp").toUtf8().constData()), 0);

    EXPECT_TRUE(RemoveFiles(root, {"*.bmp"}));

    // dir.bmp matches the pattern but is a folder, so it stays along with its contents. UPPER.BMP
    // stays because its ending differs in case.
    EXPECT_EQ(scratch::Entries(root), (QStringList{"UPPER.BMP", "dir.bmp", "keep.txt", "outside", "sub"}));
    EXPECT_EQ(scratch::Entries(at("dir.bmp")), QStringList{"inside.bmp"});
    EXPECT_EQ(scratch::Entries(at("sub")), QStringList{"4.bmp"});
    EXPECT_EQ(scratch::Read(at("outside/victim.bmp")), "precious");
}

TEST_F(Files, RemoveFilesWithoutMatchByNameOrSeveralPatterns) {
    file("~sk_temp.bat");
    file("~sk_temp.out");
    file("1.bmp");
    file("2.pdb");
    // Finding nothing to delete is a success, and so is the missing folder at the end: in both
    // cases no matching file is left.
    EXPECT_TRUE(RemoveFiles(root, {"*.pdf"}));
    EXPECT_EQ(scratch::Entries(root).size(), 4);
    EXPECT_TRUE(RemoveFiles(root, {"~sk_temp.bat"}));
    EXPECT_EQ(scratch::Entries(root), (QStringList{"1.bmp", "2.pdb", "~sk_temp.out"}));
    EXPECT_TRUE(RemoveFiles(root, {"*.out", "*.pdb"}));
    EXPECT_EQ(scratch::Entries(root), QStringList{"1.bmp"});
    EXPECT_TRUE(RemoveFiles(at("missing"), {"*"}));
}

TEST_F(Files, CopyFileWholeReplacesTargetAndKeepsMode) {
    // The length is given because the text would otherwise end at the first NUL. The 23 bytes are
    // 11 characters, the NUL, 10 more characters and the literal's closing NUL.
    file("src.bin", QByteArray("new content\0with a NUL", 23));
    dir("target");
    file("target/old.bin", "old");
    // The old target is not made executable, so the bit found on it after the copy must have come
    // from the source.
    ASSERT_TRUE(QFile::setPermissions(at("src.bin"), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner));

    ASSERT_TRUE(CopyFileWhole(at("src.bin"), at("target/old.bin")));
    EXPECT_EQ(scratch::Read(at("target/old.bin")), QByteArray("new content\0with a NUL", 23));
    EXPECT_TRUE(QFileInfo(at("target/old.bin")).isExecutable());
    EXPECT_EQ(scratch::Entries(at("target")), QStringList{"old.bin"});  // no temporary left
}

// A link planted under the target's name is replaced itself: what it leads
// to stays as it was.
TEST_F(Files, CopyFileWholeReplacesALinkNotItsTarget) {
    file("src.bin", "copy");
    file("outside.txt", "not yours");
    dir("target");
    // The first argument is the file the link leads to, the second the link itself. Writing
    // through the link would overwrite outside.txt.
    ASSERT_TRUE(QFile::link(at("outside.txt"), at("target/copy.bin")));
    ASSERT_TRUE(CopyFileWhole(at("src.bin"), at("target/copy.bin")));
    EXPECT_EQ(scratch::Read(at("outside.txt")), "not yours");
    EXPECT_FALSE(QFileInfo(at("target/copy.bin")).isSymLink());
    EXPECT_EQ(scratch::Read(at("target/copy.bin")), "copy");
}

TEST_F(Files, CopyFileWholeFailuresLeaveNoTarget) {
    file("src.bin", "data");
    dir("target");
    file("target/existing.bin", "keep me");

    // A source that cannot be opened must not cost the old target its content.
    EXPECT_FALSE(CopyFileWhole(at("missing.bin"), at("target/existing.bin")));
    EXPECT_EQ(scratch::Read(at("target/existing.bin")), "keep me");
    // This copy does not create folders; CopyFileMakingFolders is the one that does.
    EXPECT_FALSE(CopyFileWhole(at("src.bin"), at("no/such/folder/x.bin")));
    EXPECT_FALSE(QFileInfo::exists(at("no")));
    EXPECT_FALSE(CopyFileWhole(at("src.bin"), at("target")));  // a folder is no target
    // A source that fails while it is read.
    EXPECT_FALSE(CopyFileWhole("/proc/self/mem", at("target/mem.bin")));
    // /proc/self/mem can be opened, but reading from its start fails. Neither mem.bin nor a partly
    // written temporary file may remain after that.
    EXPECT_EQ(scratch::Entries(at("target")), QStringList{"existing.bin"});
}

TEST_F(Files, CopyFileMakingFoldersCreatesMissingFolders) {
    file("1.bmp", "BMnew");
    ASSERT_TRUE(CopyFileMakingFolders(at("1.bmp"), at("a b/c/copy.bmp")));
    EXPECT_EQ(scratch::Read(at("a b/c/copy.bmp")), "BMnew");
    file("2.bmp", "BMother");
    // The second copy finds the folders and the file already there; neither is an error, and the
    // newer content wins.
    ASSERT_TRUE(CopyFileMakingFolders(at("2.bmp"), at("a b/c/copy.bmp")));
    EXPECT_EQ(scratch::Read(at("a b/c/copy.bmp")), "BMother");
}

}  // namespace
