// SPDX-License-Identifier: GPL-3.0-or-later
// A database is known by its content: a backup under any name opens and is
// copied under the name of its kind; the two unsupported kinds are refused
// under any name; and a file that is no database is refused with a true
// message before anything changes.
#include "mainwindow/main_window_fixture.h"

#include "core/palm_header.h"
#include "platform/msgbox.h"

#include <QPointer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

QString NotADatabase(const QString& path) {
    return "The file:\n\"" + path + "\"\nis not a Diddle or DiddleBug database.";
}

QString Unreadable(const QString& path, int error) {
    return NotADatabase(path) + "\nIt cannot be read: " +
           QString::fromLocal8Bit(std::strerror(error)) + ".";
}

QString TooLarge(const QString& path, const QString& size) {
    return "The file:\n\"" + path +
           "\"\nis too large to be a Diddle or DiddleBug database.\nIts size is " + size +
           "; Skribbon opens files of up to 256 MiB.";
}

struct ContentCase {
    const char* name;
    const char* file;    // where the database lies, any name
    const char* dbName;  // the kind it holds
    const char* copy;    // its copy in the work directory
};
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

class OpenByContentTest : public MainWindowFixture, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(OpenByContentTest, TheHeaderDecidesNotTheName) {
    const ContentCase& c = GetParam();
    const int size = std::string(c.dbName) == "DiddleBugHRDB" ? 320 : 160;
    const auto sketches = fixtures::PatternSketches(3, size);
    const QString path = WriteDatabase(c.file, fixtures::MakeDatabase(c.dbName, sketches));
    const Snapshot before = Snapshot::Of(form);
    seam.dialogAnswers = {path};
    Press(form, "actionOpenDatabase");

    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(session().database(), path);
    EXPECT_EQ(session().workCopy(), session().workDir() + "/" + c.copy);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + path + "]");
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + path);
    EXPECT_EQ(form->session().imageCount(), 3);
    ExpectImages(sketches);
    EXPECT_EQ(Captions(), SetCaptions(1, 3, 3));
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenByContentTest,
    ::testing::Values(
        ContentCase{"RenamedBackup", "Palm/my backup.pdb", "DiddleBugDB", "diddlebugdb.pdb"},
        ContentCase{"OtherExtension", "sketches.bin", "DiddleBugDB", "diddlebugdb.pdb"},
        ContentCase{"CopyOfABackup", "Palm/DiddleBugDB (copy).pdb", "DiddleBugDB", "diddlebugdb.pdb"},
        ContentCase{"HighResolutionRenamed", "hr.pdb", "DiddleBugHRDB", "diddlebugdb.pdb"},
        ContentCase{"DiddleBugUnderDoodlesName", "Palm/doodledb.pdb", "DiddleBugDB", "diddlebugdb.pdb"},
        ContentCase{"DiddleUnderCapitals", "Palm/DIDDLEDB.PDB", "DiddleDB", "diddledb.pdb"},
        ContentCase{"DiddleUnderDiddleBugsName", "Palm/diddlebugdb.pdb", "DiddleDB", "diddledb.pdb"},
        // Diddle's older scratch buffer and its saved sketches open alike.
        ContentCase{"DoodleUnderItsName", "Palm/DoodleDB.PDB", "DoodleDB", "doodledb.pdb"},
        ContentCase{"DoodleUnderAnyName", "notes.pdb", "DoodleDB", "doodledb.pdb"},
        ContentCase{"SavedSketchesUnderDiddleBugsName", "Palm/diddlebugdb.pdb", "DiddleIDB", "diddleidb.pdb"}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that are no database, opened while another database is shown.
struct BadFileCase {
    const char* name;
    std::function<QString(MainWindowFixture&)> make;  // returns the path
    std::function<QString(const QString& path)> message;
};
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class RefusedFileTest : public MainWindowFixture, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(RefusedFileTest, SaysWhyAndChangesNothing) {
    const BadFileCase& c = GetParam();
    const QString shown = Database("Palm/DiddleBugDB.pdb", 3);
    seam.dialogAnswers = {shown};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(Captions(), SetCaptions(1, 3, 3));
    const QString path = c.make(*this);
    const Snapshot before = Snapshot::Of(form);
    std::vector<QPointer<ImageWindow>> windows;
    for (ImageWindow* w : Images()) windows.emplace_back(w);
    const QStringList workFiles = WorkDirFiles();
    seam.messages.clear();
    seam.writes.clear();

    seam.dialogAnswers = {path};
    Press(form, "actionOpenDatabase");

    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, c.message(path));
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
    // Caption, status, paths, command states and the recent list.
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_EQ(session().database(), shown);
    EXPECT_TRUE(seam.writes.empty()) << "the stored recent list changed";
    // The same image windows, still open; the work directory as it was.
    ASSERT_EQ(Images().size(), windows.size());
    for (size_t i = 0; i < windows.size(); ++i) EXPECT_EQ(windows[i].data(), Images()[i]);
    EXPECT_EQ(WorkDirFiles(), workFiles);
}

QString Sparse(MainWindowFixture& t, const QString& rel, qint64 size) {
    const QString path = t.WriteDatabase(rel, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)));
    QFile f(path);
    EXPECT_TRUE(f.resize(size));
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        BadFileCase{"Missing", [](MainWindowFixture& t) { return t.Path("gone/diddlebugdb.pdb"); },
                    [](const QString& p) {
                        return "The database:\n\"" + p + "\"\ndoes not exist anymore.";
                    }},
        BadFileCase{"Folder",
                    [](MainWindowFixture& t) {
                        QDir().mkpath(t.Path("folder/diddlebugdb.pdb"));
                        return t.Path("folder/diddlebugdb.pdb");
                    },
                    NotADatabase},
        BadFileCase{"Fifo",
                    [](MainWindowFixture& t) {
                        const QString p = t.Path("diddlebugdb.pdb");
                        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
                        return p;
                    },
                    NotADatabase},
        BadFileCase{"Device", [](MainWindowFixture&) { return QString("/dev/zero"); }, NotADatabase},
        BadFileCase{"Empty", [](MainWindowFixture& t) { return t.WriteDatabase("diddlebugdb.pdb", {}); },
                    NotADatabase},
        BadFileCase{"RandomBytesUnderADatabasesName",
                    [](MainWindowFixture& t) {
                        std::vector<uint8_t> bytes(6000);
                        uint32_t r = 7;
                        for (uint8_t& b : bytes)
                            b = static_cast<uint8_t>((r = r * 1103515245u + 12345u) >> 16);
                        return t.WriteDatabase("Palm/diddlebugdb.pdb", bytes);
                    },
                    NotADatabase},
        BadFileCase{"TruncatedHeader",
                    [](MainWindowFixture& t) {
                        auto bytes = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2));
                        bytes.resize(sk::palm::kHeaderSize - 1);
                        return t.WriteDatabase("diddlebugdb.pdb", bytes);
                    },
                    NotADatabase},
        BadFileCase{"OtherPalmDatabase",
                    [](MainWindowFixture& t) {
                        return t.WriteDatabase("diddlebugdb.pdb",
                                               fixtures::MakePdb("MemoDB", "memo", {{1, 2, 3}}));
                    },
                    NotADatabase},
        BadFileCase{"FourGiB",
                    [](MainWindowFixture& t) { return Sparse(t, "huge/diddlebugdb.pdb", qint64(4) << 30); },
                    [](const QString& p) { return TooLarge(p, "4.0 GiB (4294967296 bytes)"); }},
        BadFileCase{"OneByteOverTheLimit",
                    [](MainWindowFixture& t) {
                        return Sparse(t, "big/diddlebugdb.pdb", qint64(sk::palm::kMaxDatabaseBytes) + 1);
                    },
                    [](const QString& p) { return TooLarge(p, "256.0 MiB (268435457 bytes)"); }},
        // A regular file whose start cannot be read: address 0 of this process.
        BadFileCase{"ReadError", [](MainWindowFixture&) { return QString("/proc/self/mem"); },
                    [](const QString& p) { return Unreadable(p, EIO); }}),
    [](const auto& info) { return std::string(info.param.name); });

// View reads the database again, so it looks again: a file that has turned
// into something else since is refused like any other.
TEST_F(MainWindowFixture, ViewLooksAtTheFileAgain) {
    const QString db = Database("Palm/sketches.pdb", 2);
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(Captions(), SetCaptions(1, 2, 2));
    WriteDatabase("Palm/sketches.pdb", std::vector<uint8_t>(500, 0xEE));
    const Snapshot before = Snapshot::Of(form);
    Press(form, "actionViewDatabase");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, NotADatabase(db));
    EXPECT_TRUE(Snapshot::Of(form) == before);
    EXPECT_EQ(Captions(), SetCaptions(1, 2, 2));
}

}  // namespace
