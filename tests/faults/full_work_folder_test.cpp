// SPDX-License-Identifier: GPL-3.0-or-later
// A work folder on a file system that fills up: the converter's pictures or
// its report do not fit. That is the folder's trouble, not the database's:
// the message names the folder and the system's reason, and no sound
// sketch is called damaged. On a small tmpfs made by the test, as root.
#include "faults/faults_fixture.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace faults {
namespace {

constexpr qint64 kPage = 4096;

qint64 Pages(qint64 bytes) { return (bytes + kPage - 1) / kPage; }

class FullWorkFolderTest : public FaultsTest {
public:
    void TearDown() override {
        if (!mounted_.isEmpty()) ::umount2(QFile::encodeName(mounted_).constData(), MNT_DETACH);
        FaultsTest::TearDown();
    }

    // A tmpfs of `pages` pages as the work folder's file system; false with
    // the reason when it cannot be made here.
    bool MountWorkFolder(qint64 pages, QString* why) {
        if (::geteuid() != 0) {
            *why = "mounting a tmpfs needs root";
            return false;
        }
        const QString at = Path("small-disk");
        QDir().mkpath(at);
        const QByteArray options = "size=" + QByteArray::number(pages * kPage) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()) != 0) {
            *why = QString("the tmpfs was refused: ") + std::strerror(errno);
            return false;
        }
        mounted_ = at;
        session().setWorkDir(at + "/~skribbon");
        return QDir().mkdir(session().workDir()) &&
               QFile::setPermissions(session().workDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void ExpectFolderFullMessage(const QString& what) const {
        ASSERT_EQ(seam.messages.size(), 1u);
        const TestSeam::Message& m = seam.messages[0];
        EXPECT_EQ(m.prompt, "The work folder:\n\"" + session().workDir() + "\"\ncannot take " + what +
                                ": No space left on device.\n\nPlease make room there and open "
                                "the database again.");
        EXPECT_EQ(m.icon, QMessageBox::Warning);
        EXPECT_EQ(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_TRUE(ImageWindows(form).empty()) << "no picture, no placeholder";
        EXPECT_TRUE(OpenTextWindowsCount() == 0) << "no report shown";
        ExpectFailureState();
    }

    static size_t OpenTextWindowsCount() {
        size_t n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("TextWindow") && w->isVisible()) ++n;
        return n;
    }

private:
    QString mounted_;
};

// Room for the copy, the batch file and the report, and a few pictures.
TEST_F(FullWorkFolderTest, PicturesThatDoNotFitEndTheExtraction) {
    Load();
    const auto sketches = fixtures::PatternSketches(30);
    session().setDatabase(Database(Path("palm/diddlebugdb.pdb"), sketches));
    QString why;
    if (!MountWorkFolder(Pages(QFileInfo(session().database()).size()) + 2 + 6, &why)) GTEST_SKIP() << why.toStdString();
    form->ExtractDatabase();

    ExpectFolderFullMessage("the extracted images");
    EXPECT_EQ(StatusText(form), "Error while extracting images from database.");
    EXPECT_EQ(statuses.filter("damaged").size(), 0);
    // What did fit is whole.
    const QStringList pictures = WorkDirFiles().filter(".bmp");
    EXPECT_GE(pictures.size(), 1);
    EXPECT_LT(pictures.size(), 30);
    for (const QString& name : pictures) {
        const int n = name.section('.', 0, 0).toInt();
        ASSERT_GE(n, 1) << name.toStdString();
        int w = 0, h = 0;
        std::vector<uint8_t> bits;
        ASSERT_TRUE(fixtures::ReadBmp((session().workDir() + "/" + name).toStdString(), w, h, bits)) << name.toStdString();
        EXPECT_TRUE(bits == sketches[n - 1].bitmap) << name.toStdString();
    }
}

// Room for the copy and the batch file only: the report stays empty.
TEST_F(FullWorkFolderTest, AReportThatDoesNotFitSaysSo) {
    Load();
    session().setDatabase(Database(Path("palm/diddlebugdb.pdb"), 3));
    QString why;
    if (!MountWorkFolder(Pages(QFileInfo(session().database()).size()) + 1, &why)) GTEST_SKIP() << why.toStdString();
    form->ExtractDatabase();

    ExpectFolderFullMessage("the converter's report");
    EXPECT_EQ(StatusText(form), kNoImages);
}

}  // namespace
}  // namespace faults
