// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that reach the program as bytes: UTF-8 ones are taken as text;
// others open the same file through a stand-in, are shown with
// replacement marks and give back their own bytes.
#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <ostream>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt cannot remove a file whose name is no UTF-8 (it reads the folder's
// names as text): the test removes what it made, by its bytes.
struct RemovedByBytes {
    std::vector<QByteArray> paths;  // files first, then their folders
    ~RemovedByBytes() {
        for (const QByteArray& p : paths)
            if (::unlink(p.constData()) != 0) ::rmdir(p.constData());
    }
};

// Writes content at path given as bytes, as a file manager would find it.
bool WriteNative(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot open>");
}

struct NameCase {
    const char* name;
    QByteArray folder;  // below the test's folder, created
    QByteArray file;
    bool text;          // UTF-8 throughout: taken as it is
    const char* shown;  // the file name as shown, UTF-8
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class NativeName : public ::testing::TestWithParam<NameCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const NameCase& c = GetParam();
        const QByteArray folder = QFile::encodeName(dir.path()) + "/" + c.folder;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        bytes = folder + "/" + c.file;
        ASSERT_TRUE(WriteNative(bytes, "the sketches"));
        made.paths = {bytes, folder};
        // What Qt makes of the bytes: another name, or none.
        if (!c.text) {
            ASSERT_FALSE(QFile::exists(QFile::decodeName(bytes)));
        }
    }
    QTemporaryDir dir;
    QByteArray bytes;
    RemovedByBytes made;
};

TEST_P(NativeName, OpensTheFileOfTheseBytes) {
    const NameCase& c = GetParam();
    const QString path = PathFromNative(bytes);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(ReadAll(path), "the sketches");
    EXPECT_EQ(NativePath(path), bytes);
    EXPECT_EQ(IsStandIn(path), !c.text);
    EXPECT_EQ(QFileInfo(ShownPath(path)).fileName(), QString::fromUtf8(c.shown));
    EXPECT_EQ(ShownPath(path), QFile::decodeName(bytes));
    if (c.text) {
        EXPECT_EQ(path, QString::fromUtf8(bytes));
    }
    // The same bytes, the same stand-in.
    EXPECT_EQ(PathFromNative(bytes), path);

    // Dropped from a file manager: a file URL with the bytes percent-encoded.
    QMimeData drop;
    drop.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/")))});
    const QString dropped = DroppedFile(&drop);
    EXPECT_EQ(ReadAll(dropped), "the sketches");
    EXPECT_EQ(NativePath(dropped), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NativeName,
    ::testing::Values(
        NameCase{"Utf8", "palm", "skizze\xC3\xA4.pdb", true, "skizze\xC3\xA4.pdb"},
        NameCase{"Latin1Name", "palm", "skizze\xE4.pdb", false, "skizze\xEF\xBF\xBD.pdb"},
        NameCase{"Latin1Folder", "alte Sicherung \xE4", "diddlebugdb.pdb", false, "diddlebugdb.pdb"},
        NameCase{"StrayBytes", "palm", "\xFF\xFE x \xC3.pdb", false,
                 "\xEF\xBF\xBD\xEF\xBF\xBD x \xEF\xBF\xBD.pdb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NativePathTest, RelativeBytesAreTakenFromTheCurrentFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(WriteNative("skizze\xE4.pdb", "relative"));
    RemovedByBytes made{{QFile::encodeName(dir.path()) + "/skizze\xE4.pdb"}};
    const QString path = PathFromNative("skizze\xE4.pdb");
    QDir::setCurrent(before);
    EXPECT_EQ(ReadAll(path), "relative");
    EXPECT_EQ(NativePath(path), QFile::encodeName(dir.path()) + "/skizze\xE4.pdb");
}

TEST(NativePathTest, ADropOfAnythingButOneFileGivesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/ordner\xE4";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ASSERT_TRUE(WriteNative(folder + "/a.pdb", "a"));
    RemovedByBytes made{{folder + "/a.pdb", folder}};
    const auto url = [](const QByteArray& bytes) {
        return QUrl(QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/")));
    };
    const QList<QList<QUrl>> drops = {
        {url(folder)},                                      // a folder
        {url(folder + "/missing\xE4.pdb")},                 // nothing there
        {url(folder + "/a.pdb"), url(folder + "/a.pdb")},   // two files
        {QUrl("https://example.org/a.pdb")}};
    for (const QList<QUrl>& urls : drops) {
        QMimeData drop;
        drop.setUrls(urls);
        EXPECT_EQ(DroppedFile(&drop), QString()) << urls.front().toString().toStdString();
    }
    EXPECT_EQ(DroppedFile(nullptr), QString());
}

}  // namespace
