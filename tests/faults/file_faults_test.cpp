// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are not what they seem: a database that cannot be read, one
// that is no regular file (a FIFO, a folder, a device behind a link), and
// a work directory that cannot be made or used. Each ends in a clear
// message; a file that is no database changes nothing, a work directory
// that fails ends in the failure state; nothing hangs, and nothing that
// is not Skribbon's own is deleted.
#include "faults/faults_fixture.h"

#include "platform/settings.h"
#include "platform/workdir.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <functional>
#include <unistd.h>

namespace faults {
namespace {

QString CopyMessage(const Session& s) {
    return "Skribbon could not copy \"" + s.database() + "\".\n\nPath to dir ~skribbon: " + s.workDir() +
           "\nPath to orig. database: " + s.database() + "\nPath to temp. database: " + s.workCopy() +
           "\n\nIf you want to report this error to the author, send the whole text of this "
           "message.";
}

QString GoneMessage(const QString& path) {
    return "The database:\n\"" + path + "\"\ndoes not exist anymore.";
}

QString NotADatabase(const QString& path) {
    return "The file:\n\"" + path + "\"\nis not a Diddle or DiddleBug database.";
}

bool SetMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// A folder that another user can reach: the test's own folder lies below
// one that only root may enter.
class OtherUserTest : public FaultsTest {
public:
    QString Shared(const QString& rel) const { return shared.path() + "/" + rel; }

protected:
    void SetUp() override {
        FaultsTest::SetUp();
        ASSERT_TRUE(shared.isValid());
        ASSERT_TRUE(SetMode(shared.path(), 0755));
        ASSERT_TRUE(OtherUser::Hand(shared.path()));
    }
    void TearDown() override {
        user.End();
        FaultsTest::TearDown();
    }

    QTemporaryDir shared{"/tmp/skribbon-faults-XXXXXX"};
    OtherUser user;
};

// The database cannot be read: its own rights forbid it, or its folder
// may not be searched. Either way it is there, and the message says why
// it cannot be opened.
struct UnreadableCase {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableDatabaseTest : public OtherUserTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDatabaseTest, SaysWhyItCannotBeRead) {
    const UnreadableCase& c = GetParam();
    const QString folder = Shared("palm");
    const QString db = Database(folder + "/diddlebugdb.pdb", 2);
    ASSERT_TRUE(OtherUser::Hand(folder) && OtherUser::Hand(db));
    ASSERT_TRUE(SetMode(db, c.fileMode));
    ASSERT_TRUE(SetMode(folder, c.folderMode));
    session().setWorkDir(Shared("~skribbon"));
    ASSERT_TRUE(user.Begin());
    Load();
    ASSERT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    const QString why = NotADatabase(db) + "\nIt cannot be read: " +
                        QString::fromLocal8Bit(std::strerror(EACCES)) + ".";

    // Open refuses it before anything changes.
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, why);
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(form->windowTitle(), "Skribbon");
    EXPECT_EQ(session().database(), QString());
    EXPECT_EQ(Caption(form, RecentAction(1)), "Recent Databases");

    // The extraction itself, asked directly, says the same and fails.
    session().setDatabase(db);
    form->ExtractDatabase();
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[1].prompt, why);
    EXPECT_EQ(StatusText(form), "Please choose a Diddle or DiddleBug database.");
    ExpectFailureState();
    EXPECT_EQ(Caption(form, RecentAction(1)), "Recent Databases");
    EXPECT_EQ(WorkDirFiles(), QStringList());
    user.End();
    SetMode(folder, 0700);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, UnreadableDatabaseTest,
    ::testing::Values(UnreadableCase{"NoReadRight", 0000, 0755},
                      UnreadableCase{"WriteOnly", 0200, 0755},
                      UnreadableCase{"FolderNotSearchable", 0644, 0600}),
    [](const auto& info) { return std::string(info.param.name); });

// A work directory that cannot be made or used. The load says why; the
// extraction then fails at the copy, and files there that are not ours
// stay as they were.
struct WorkDirCase {
    const char* name;
    // Arranges the work directory below the shared folder; returns the
    // folder whose files must stay untouched ("" for none).
    std::function<QString(OtherUserTest&)> arrange;
    bool asOtherUser;
    QString loadMessageStart;  // "" = the load says nothing
    bool extracts;
};

void PrintTo(const WorkDirCase& c, std::ostream* os) { *os << c.name; }

class WorkDirFaultTest : public OtherUserTest, public ::testing::WithParamInterface<WorkDirCase> {};

// Files a careless clean-up would delete.
void PutBait(const QString& folder) {
    for (const char* name : {"1.bmp", "~sk_temp.bat", "~sk_temp.out", "diddlebugdb.pdb"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
        f.write("not Skribbon's");
    }
}

TEST_P(WorkDirFaultTest, TheLoadSaysWhyAndNothingForeignIsTouched) {
    const WorkDirCase& c = GetParam();
    const QString untouched = c.arrange(*this);
    const QStringList baitBefore =
        untouched.isEmpty() ? QStringList() : QDir(untouched).entryList(QDir::Files, QDir::Name);
    const QString db = Database(Shared("palm/diddlebugdb.pdb"), 2);
    ASSERT_TRUE(OtherUser::Hand(Shared("palm")) && OtherUser::Hand(db));
    if (c.asOtherUser) {
        ASSERT_TRUE(user.Begin());
    }

    Load();
    if (c.loadMessageStart.isEmpty()) {
        EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    } else {
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_TRUE(seam.messages[0].prompt.startsWith(c.loadMessageStart))
            << seam.messages[0].prompt.toStdString();
        EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
    seam.messages.clear();
    session().setDatabase(db);
    form->ExtractDatabase();

    if (c.extracts) {
        EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
        EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
        EXPECT_EQ(CheckWorkDir(session().workDir()), WorkDirCheck::Usable);
    } else {
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].prompt, CopyMessage(session()));
        EXPECT_EQ(StatusText(form), kNoImages);
        ExpectFailureState();
    }
    // The exit does not empty what is not ours either.
    form->close();
    user.End();
    if (!untouched.isEmpty()) {
        EXPECT_EQ(QDir(untouched).entryList(QDir::Files, QDir::Name), baitBefore);
        for (const QString& name : baitBefore) {
            QFile f(untouched + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "not Skribbon's") << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WorkDirFaultTest,
    ::testing::Values(
        WorkDirCase{"ParentMissing",
                    [](OtherUserTest& t) {
                        t.session().setWorkDir(t.Shared("gone/~skribbon"));
                        return QString();
                    },
                    false, "The work directory ", false},
        WorkDirCase{"IsAFile",
                    [](OtherUserTest& t) {
                        t.session().setWorkDir(t.Shared("~skribbon"));
                        QFile f(t.session().workDir());
                        f.open(QIODevice::WriteOnly);
                        f.write("not Skribbon's");
                        return QString();
                    },
                    false, "The work directory ", false},
        WorkDirCase{"LinkToElsewhere",
                    [](OtherUserTest& t) {
                        const QString elsewhere = t.Shared("elsewhere");
                        QDir().mkpath(elsewhere);
                        PutBait(elsewhere);
                        t.session().setWorkDir(t.Shared("~skribbon"));
                        QFile::link(elsewhere, t.session().workDir());
                        return elsewhere;
                    },
                    false, "The work directory ", false},
        WorkDirCase{"AnotherUsers",
                    [](OtherUserTest& t) {
                        // As root the folder is handed to another user; as
                        // anyone else the root folder is another user's.
                        if (!OtherUser::AsRoot()) {
                            t.session().setWorkDir(QDir::rootPath());
                            return QString();
                        }
                        t.session().setWorkDir(t.Shared("~skribbon"));
                        QDir().mkpath(t.session().workDir());
                        SetMode(t.session().workDir(), 0700);
                        PutBait(t.session().workDir());
                        OtherUser::Hand(t.session().workDir());
                        return t.session().workDir();
                    },
                    false, "The work directory ", false},
        WorkDirCase{"OursButNotWritable",
                    [](OtherUserTest& t) {
                        t.session().setWorkDir(t.Shared("~skribbon"));
                        QDir().mkpath(t.session().workDir());
                        OtherUser::Hand(t.session().workDir());
                        SetMode(t.session().workDir(), 0500);
                        return QString();
                    },
                    true, "", false},
        WorkDirCase{"OpenToOthersIsMadeOurs",
                    [](OtherUserTest& t) {
                        t.session().setWorkDir(t.Shared("~skribbon"));
                        QDir().mkpath(t.session().workDir());
                        SetMode(t.session().workDir(), 0777);
                        return QString();
                    },
                    false, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// What is named diddlebugdb.pdb but is no regular file: nothing opens it,
// nothing can block on it, and nothing changes.
struct SpecialCase {
    const char* name;
    std::function<bool(const QString& path)> make;
    bool gone;  // nothing at all is there (a dangling link)
};

void PrintTo(const SpecialCase& c, std::ostream* os) { *os << c.name; }

class SpecialFileTest : public FaultsTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFileTest, IsNoDatabaseAndNothingBlocks) {
    const QString path = Path("palm/diddlebugdb.pdb");
    QDir().mkpath(Path("palm"));
    ASSERT_TRUE(GetParam().make(path));
    // Offered at the start as the last and a recent database.
    Settings().setText("LastDiddleBase", path);
    Settings().setText("RecDiddleBase_01", path);
    Load();
    EXPECT_FALSE(On(form, "actionViewDatabase")) << "View offered for it";
    EXPECT_FALSE(QFileInfo(path).isFile());
    seam.writes.clear();

    const QString message = GetParam().gone ? GoneMessage(path) : NotADatabase(path);
    Press(form, RecentAction(1));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].prompt, message);

    seam.dialogAnswers = {path};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[1].prompt, message);
    // Still the start: nothing extracted, nothing listed anew.
    EXPECT_EQ(StatusText(form), "Please choose a Diddle or DiddleBug database.");
    EXPECT_EQ(form->windowTitle(), "Skribbon");
    EXPECT_FALSE(On(form, "actionViewDatabase"));
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + path);
    EXPECT_TRUE(seam.writes.empty());
    EXPECT_EQ(WorkDirFiles(), QStringList());

    // Even asked directly, the copy refuses at once and leaves nothing.
    EXPECT_FALSE(CopyFileWhole(path, session().workDir() + "/diddlebugdb.pdb"));
    EXPECT_EQ(WorkDirFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpecialFileTest,
    ::testing::Values(
        SpecialCase{"Fifo", [](const QString& p) {
                        return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0;
                    }, false},
        SpecialCase{"Folder", [](const QString& p) { return QDir().mkpath(p); }, false},
        SpecialCase{"LinkToAFifo",
                    [](const QString& p) {
                        const QString fifo = p + ".fifo";
                        return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 &&
                               QFile::link(fifo, p);
                    }, false},
        SpecialCase{"LinkToADevice", [](const QString& p) { return QFile::link("/dev/zero", p); }, false},
        SpecialCase{"DanglingLink", [](const QString& p) { return QFile::link(p + ".gone", p); }, true},
        SpecialCase{"Socket",
                    [](const QString& p) {
                        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                        sockaddr_un addr {};
                        addr.sun_family = AF_UNIX;
                        const QByteArray name = QFile::encodeName(p);
                        if (fd < 0 || size_t(name.size()) >= sizeof addr.sun_path) return false;
                        std::memcpy(addr.sun_path, name.constData(), name.size());
                        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
                        ::close(fd);
                        return ok;
                    }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
