// SPDX-License-Identifier: GPL-3.0-or-later
// Export All Sketches and the image actions on real file systems made by
// the test: a FAT image (letter case folded, characters refused) and a
// small tmpfs that fills up. Both need root (mounting); elsewhere they are
// skipped with the reason.
#include "export_fixture.h"

#include "gallery/export.h"

#include <QProcess>
#include <QStorageInfo>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <map>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// A file system mounted at a folder for as long as it lives.
class Mounted {
public:
    ~Mounted() {
        if (!at_.isEmpty()) ::umount2(QFile::encodeName(at_).constData(), MNT_DETACH);
    }
    bool ok() const { return !at_.isEmpty(); }
    const QString& why() const { return why_; }

    // A tmpfs of the given size in kB.
    static std::unique_ptr<Mounted> Tmpfs(const QString& at, int kilobytes) {
        auto m = std::make_unique<Mounted>();
        QDir().mkpath(at);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::geteuid() != 0) m->why_ = "not root: no tmpfs can be mounted";
        else if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()) != 0)
            m->why_ = QString("mounting a tmpfs was refused: ") + std::strerror(errno);
        else m->at_ = at;
        return m;
    }

    // A FAT file system in an image file: through a loop device where the
    // kernel has vfat, else through fusefat.
    static std::unique_ptr<Mounted> Fat(const QString& image, const QString& at) {
        auto m = std::make_unique<Mounted>();
        QDir().mkpath(at);
        if (::geteuid() != 0) {
            m->why_ = "not root: no FAT image can be mounted";
            return m;
        }
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(8 << 20)) {
            m->why_ = "no room for the FAT image";
            return m;
        }
        file.close();
        if (!Run("mkfs.fat", {image})) {
            m->why_ = "mkfs.fat (dosfstools) did not run";
            return m;
        }
        if (Run("mount", {"-o", "loop", "-t", "vfat", image, at}) || Run("fusefat", {"-o", "rw+", image, at}))
            m->at_ = at;
        else
            m->why_ = "neither a loop mount (vfat) nor fusefat could mount the FAT image";
        if (m->ok() && !QStorageInfo(at).fileSystemType().toLower().contains("fat")) {
            m->why_ = "the image did not mount as FAT";
            ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
            m->at_.clear();
        }
        return m;
    }

private:
    static bool Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString at_, why_;
};

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

class RealDisks : public ExportTest {
protected:
    // The files an export left, temporaries too.
    QStringList Left(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    std::string AllPrompts() const {
        QStringList all;
        for (const QString& prompt : seam.prompts()) all << prompt;
        return all.join("\n").toStdString();
    }

    void ExportTo(const QString& folder, std::vector<QMessageBox::StandardButton> answers = {}) {
        seam.messages.clear();
        seam.folderAnswers = {folder};
        seam.answers.assign(answers.begin(), answers.end());
        Press(form, "actionExportAllSketches");
    }
};

// Sketches "Star", "STAR" and "star" are one name on FAT: each gets a file
// of its own, and a name with characters FAT refuses is written with "_".
// Exported again with "Yes", the same files are replaced, none by another
// sketch of this export.
TEST_F(RealDisks, OnFatEverySketchGetsAFileOfItsOwn) {
    auto fat = Mounted::Fat(Path("stick.img"), Path("stick"));
    if (!fat->ok()) GTEST_SKIP() << fat->why().toStdString();
    ExtractNamed({"Star", "STAR", "star", "Moon", "Plan: a<b>?"});
    const QString out = Path("stick");

    const std::map<QString, int> expected = {
        {"Star.png", 0}, {"STAR (2).png", 1}, {"star (3).png", 2}, {"Moon.png", 3}, {"Plan_ a_b__.png", 4}};
    // and index.csv, index.html beside them
    auto expectFiles = [&](int total) {
        const QStringList left = Left(out);
        EXPECT_EQ(left.size(), total) << left.join(", ").toStdString() << ": no temporary";
        for (const auto& [file, sketch] : expected) EXPECT_TRUE(left.contains(file)) << file.toStdString();
        for (const auto& [file, sketch] : expected) EXPECT_EQ(PngBits(out + "/" + file), bits[sketch]) << file.toStdString();
    };

    ExportTo(out);
    EXPECT_TRUE(seam.messages.empty()) << AllPrompts();
    expectFiles(7);
    EXPECT_EQ(StatusText(form), "5 sketch(es) exported to " + out + ".");

    // All five names are there as FAT sees them, "STAR.png" and "star.png" too.
    ExportTo(out, {QMessageBox::Yes});
    ASSERT_GE(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("7 of the 7 files to export already exist in"))
        << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(seam.messages.size(), 1u) << "no failure";
    expectFiles(7);
    EXPECT_EQ(StatusText(form), "5 sketch(es) exported to " + out + ".");

    // "No": every sketch under a name of its own beside the five.
    ExportTo(out, {QMessageBox::No});
    expectFiles(14);
    EXPECT_EQ(StatusText(form), "5 sketch(es) exported to " + out + ".");
}

// A disk that fills up: nothing empty or cut at a final name, no temporary
// left, and the message counts what was written. Again with "Yes": every
// earlier file is kept unless a whole new one took its place, and the
// count says how many did.
TEST_F(RealDisks, OnAFullDiskNothingIncompleteIsLeftAndTheMessageIsTrue) {
    constexpr int kSketches = 24;
    auto disk = Mounted::Tmpfs(Path("small"), 48);
    if (!disk->ok()) GTEST_SKIP() << disk->why().toStdString();
    std::vector<std::string> names;
    for (int n = 1; n <= kSketches; ++n) names.push_back("Sketch no. " + std::to_string(n));
    ExtractNamed(names);
    const QString out = Path("small");

    auto fileOf = [&](int n) { return "Sketch no. " + QString::number(n) + ".png"; };
    // Each file at a final name is the whole picture of its sketch.
    auto expectWhole = [&] {
        int whole = 0;
        for (int n = 1; n <= kSketches; ++n) {
            const QString path = out + "/" + fileOf(n);
            if (!QFileInfo::exists(path)) continue;
            EXPECT_EQ(PngBits(path), bits[n - 1]) << fileOf(n).toStdString();
            ++whole;
        }
        // The index files, where they fit, are whole too.
        int index = 0;
        for (const QString& file : Left(out)) {
            if (file.startsWith("index") && file.endsWith(".csv")) {
                EXPECT_TRUE(Content(out + "/" + file).startsWith("number,file,")) << file.toStdString();
                ++index;
            } else if (file.startsWith("index") && file.endsWith(".html")) {
                EXPECT_TRUE(Content(out + "/" + file).endsWith("</html>\n")) << file.toStdString();
                ++index;
            }
        }
        EXPECT_EQ(Left(out).size(), whole + index) << Left(out).join(", ").toStdString();
        return whole;
    };
    auto expectMessage = [&](size_t at, int written) {
        ASSERT_GT(seam.messages.size(), at) << "the disk filled up: said";
        const QString prompt = seam.messages[at].prompt;
        EXPECT_TRUE(prompt.startsWith("Skribbon could not write into the folder\n\"" + out + "\":\n\""))
            << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("(No space left on device).")) << prompt.toStdString();
        EXPECT_TRUE(prompt.endsWith("\n\n" + QString::number(written) + " sketch(es) were exported, " +
                                    QString::number(kSketches - written) + " could not be written."))
            << prompt.toStdString();
        EXPECT_EQ(StatusText(form), QString::number(written) + " sketch(es) exported to " + out + ", " +
                                        QString::number(kSketches - written) + " could not be written.");
    };

    ExportTo(out);
    const int first = expectWhole();
    ASSERT_GT(first, 0) << "some fit";
    ASSERT_LT(first, kSketches) << "the disk is too large for the test";
    expectMessage(0, first);

    // Room for a few more: some are replaced, some new, the rest fail.
    std::map<int, ino_t> before;
    for (int n = 1; n <= kSketches; ++n) before[n] = Inode(out + "/" + fileOf(n));
    for (int n = 1; n <= 2; ++n) ASSERT_TRUE(QFile::remove(out + "/" + fileOf(n)));
    ExportTo(out, {QMessageBox::Yes});
    ASSERT_GE(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Question);
    const int second = expectWhole();
    int replacedOrNew = 0, kept = 0;
    for (int n = 1; n <= kSketches; ++n) {
        const ino_t now = Inode(out + "/" + fileOf(n));
        if (now == 0) {
            EXPECT_TRUE(n <= 2 || before[n] == 0) << fileOf(n).toStdString() << ": an earlier file is kept";
            continue;
        }
        if (n > 2 && now == before[n]) ++kept;
        else ++replacedOrNew;
    }
    EXPECT_GE(second, first - 2) << "no earlier file lost";
    EXPECT_EQ(kept + replacedOrNew, second);
    if (replacedOrNew < kSketches) expectMessage(1, replacedOrNew);
}

// View with a full work folder: a message with the system's reason, and
// nothing handed to the viewer. Save As writes from the picture itself,
// so it still saves elsewhere; onto a full disk it says why and leaves an
// earlier file of the name as it was.
TEST_F(RealDisks, AFullDiskStopsViewAndNeverCostsSaveAsTheEarlierFile) {
    Extract(1);
    auto full = Mounted::Tmpfs(Path("full"), 8);
    if (!full->ok()) GTEST_SKIP() << full->why().toStdString();
    const QString disk = Path("full");
    {
        // An earlier picture, then everything else the disk holds.
        QFile old(disk + "/old.bmp");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("an earlier picture"), 18);
        old.close();
        QFile filler(disk + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {}
    }
    const QStringList onDisk = Left(disk);
    ImageWindow* f = Images().front();
    const QString workDir = session().workDir();
    session().setWorkDir(disk);
    Press(f, "actionViewImage");
    session().setWorkDir(workDir);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, "Skribbon could not write the copy of the image into the work folder\n\"" +
                                           disk + "\":\nNo space left on device.");
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(seam.shellCalls.empty()) << "nothing handed on";
    EXPECT_EQ(Left(disk), onDisk) << "nothing left behind";

    // Save As of a bitmap onto the full disk, over the earlier file.
    seam.messages.clear();
    seam.dialogAnswers = {disk + "/old.bmp"};
    Press(f, "actionSaveImageAs");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt,
              "The image could not be saved as:\n\"" + disk + "/old.bmp\"\n\nNo space left on device.");
    EXPECT_EQ(Content(disk + "/old.bmp"), "an earlier picture");
    EXPECT_EQ(Left(disk), onDisk);

    // With the work folder full, Save As elsewhere still saves.
    seam.messages.clear();
    const QString elsewhere = Path("saved/sketch.bmp");
    seam.dialogAnswers = {elsewhere};
    session().setWorkDir(disk);
    Press(f, "actionSaveImageAs");
    session().setWorkDir(workDir);
    EXPECT_TRUE(seam.messages.empty()) << AllPrompts();
    EXPECT_EQ(Pixels(elsewhere), Pixels(workDir + "/1.bmp"));
}

}  // namespace
