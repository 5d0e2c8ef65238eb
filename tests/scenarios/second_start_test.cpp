// SPDX-License-Identifier: GPL-3.0-or-later
// Starting Skribbon while it runs, as a double click in the file manager
// does: the real program twice and more, offscreen, with a home, a
// runtime folder and a TEMP of the test's own. The later start hands its
// file to the running window and ends at once; a message box would hold
// it, so its quick, clean end shows there was none.
#include "pdbwriter/pdb_writer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

class SecondStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const QString& d : {Path("home"), Path("config"), Path("runtime"), Path("temp")})
            ASSERT_TRUE(QDir().mkpath(d));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        Remember(SK_BIN_DIR);
    }

    void TearDown() override {
        for (const auto& p : programs) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(10000);
        }
    }

    QString Path(const QString& rel) const { return root.path() + "/" + rel; }
    QString Socket() const { return Path("runtime/skribbon.socket"); }
    QString WorkDir() const { return Path("temp/~skribbon"); }

    // Known from an earlier run from this folder: no Palm Desktop offer.
    void Remember(const QString& programFolder) {
        QSettings s(Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
        s.setValue("Settings/_ExePath", programFolder + "/skribbon.exe");
        s.sync();
    }

    QString Database(const QString& rel, int count) {
        const QString path = Path(rel);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(path.toStdString(),
                                        fixtures::MakeDiddleBugDB(fixtures::PatternSketches(count))));
        return path;
    }

    // The recent list as the running program stored it, most recent first.
    QStringList Recent() const {
        QSettings s(Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
        QStringList out;
        for (int i = 1; i <= 5; ++i) {
            const QString entry = s.value(QString("Settings/RecDiddleBase_0%1").arg(i)).toString();
            if (!entry.isEmpty()) out << entry;
        }
        return out;
    }

    int Images() const {
        return QDir(WorkDir()).entryList({"*.bmp"}, QDir::Files).size();
    }

    // Starts the program with these arguments in folder (the test's own when "").
    QProcess* Start(const QStringList& arguments, const QString& folder = QString(),
                    const QString& program = SK_BIN_DIR "/skribbon",
                    const QString& runtime = QString()) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", Path("home"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", runtime.isEmpty() ? Path("runtime") : runtime);
        env.insert("TEMP", Path("temp"));
        env.insert("TMPDIR", Path("temp"));
        env.remove("COMSPEC");
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(folder.isEmpty() ? root.path() : folder);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(program, arguments);
        EXPECT_TRUE(p->waitForStarted(30000));
        programs.push_back(std::move(p));
        return programs.back().get();
    }

    // A later start: it must be over soon, with no window or box left open.
    void ExpectEndsAtOnceWithZero(QProcess* later) {
        ASSERT_TRUE(later->waitForFinished(30000)) << "still running: a message box?";
        EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later->exitCode(), 0);
    }

    // The end of the session for the running one.
    void End(QProcess* running) {
        ::kill(static_cast<pid_t>(running->processId()), SIGTERM);
        ASSERT_TRUE(running->waitForFinished(30000));
        EXPECT_EQ(running->exitCode(), 0);
    }

    static bool Until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 60000); }

    QTemporaryDir root;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(SecondStartTest, TheFileOfASecondStartOpensInTheRunningWindow) {
    const QString db = Database("palm/DiddleBugDB.pdb", 3);
    QProcess* running = Start({});
    ASSERT_TRUE(Until([&] { return QFileInfo::exists(Socket()) && QFileInfo(WorkDir()).isDir(); }));

    // Named relative to its own folder, as in a terminal.
    ExpectEndsAtOnceWithZero(Start({"DiddleBugDB.pdb"}, Path("palm")));
    ASSERT_TRUE(Until([&] { return Images() == 3; })) << "the running window opened it";
    EXPECT_EQ(Recent(), QStringList({db}));

    // Without a file the running window only comes to the front.
    ExpectEndsAtOnceWithZero(Start({}));
    EXPECT_EQ(running->state(), QProcess::Running);
    EXPECT_EQ(Images(), 3);

    End(running);
    EXPECT_FALSE(QFileInfo::exists(Socket())) << "the socket goes with the program";
}

// The running window is busy: its converter waits at the first picture
// until the test says go. Two later starts meanwhile get no answer, find
// it still there and end; when the extraction is over, only the later
// one's file opens.
TEST_F(SecondStartTest, ABusyWindowOpensOnlyTheLatestFileWhenItsExtractionEnds) {
    const QString bin = Path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(SK_BIN_DIR "/skribbon", bin + "/skribbon"));
    ASSERT_TRUE(QFile::link(SK_BIN_DIR "/skribbon-cmd", bin + "/skribbon-cmd"));
    const QString waiting = Path("waiting"), go = Path("go");
    {
        QFile converter(bin + "/bugbmp.exe");
        ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
        converter.write(("#!/bin/sh\n"
                         "if [ \"$2\" = 1 ]; then\n"
                         "  touch '" + waiting + "'\n"
                         "  while [ ! -e '" + go + "' ]; do sleep 0.02; done\n"
                         "fi\n"
                         "exec '" SK_BIN_DIR "/bugbmp.exe' \"$@\"\n").toUtf8());
        converter.close();
        converter.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Remember(bin);
    const QString first = Database("a/diddlebugdb.pdb", 2);
    const QString second = Database("b/diddlebugdb.pdb", 4);
    const QString third = Database("c/diddlebugdb.pdb", 3);

    QProcess* running = Start({first}, QString(), bin + "/skribbon");
    ASSERT_TRUE(Until([&] { return QFileInfo::exists(waiting); })) << "busy with the first";
    ExpectEndsAtOnceWithZero(Start({second}));
    ExpectEndsAtOnceWithZero(Start({third}));
    EXPECT_EQ(Recent(), QStringList({first})) << "nothing opens while it is busy";

    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Until([&] { return Recent().value(0) == third && Images() == 3; }));
    End(running);
    EXPECT_EQ(Recent(), QStringList({third, first}));
}

// A killed instance leaves its lock and its socket behind; the next start
// runs all the same, and later starts reach it.
TEST_F(SecondStartTest, AfterAKilledInstanceTheNextStartRunsAndTakesLaterStarts) {
    QProcess* killed = Start({});
    ASSERT_TRUE(Until([&] { return QFileInfo::exists(Socket()); }));
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(Socket()));

    const QString db = Database("palm/diddlebugdb.pdb", 2);
    QProcess* running = Start({});
    // Listening once its lock names it.
    const QByteArray pid = QByteArray::number(running->processId());
    ASSERT_TRUE(Until([&] {
        QFile lock(Path("runtime/skribbon.lock"));
        return lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed() == pid &&
               QFileInfo(WorkDir()).isDir();
    }));
    ExpectEndsAtOnceWithZero(Start({db}));
    ASSERT_TRUE(Until([&] { return Images() == 2; }));
    EXPECT_EQ(Recent(), QStringList({db}));
    End(running);
}

// Exit has begun in the running window, and its clean-up takes a while
// (a work folder full of pictures); a double click on another database
// 50-100 ms later. The ending one takes nothing; the later start waits for
// it to end, runs in its place and opens its file.
TEST_F(SecondStartTest, AStartDuringTheExitRunsInItsPlaceAndOpensItsFile) {
    const QString first = Database("a/diddlebugdb.pdb", 2);
    const QString db2 = Database("b/db2.pdb", 3);
    QProcess* ending = Start({first});
    ASSERT_TRUE(Until([&] { return Images() == 2 && QFileInfo::exists(Socket()); }));
    for (int i = 0; i < 15000; ++i) {
        QFile picture(WorkDir() + QString("/left%1.bmp").arg(i));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    }

    ::kill(static_cast<pid_t>(ending->processId()), SIGTERM);
    QTest::qWait(75);
    QProcess* later = Start({db2});
    ASSERT_TRUE(ending->waitForFinished(60000));
    EXPECT_EQ(ending->exitCode(), 0);

    ASSERT_TRUE(Until([&] { return Images() == 3 || later->state() != QProcess::Running; }));
    EXPECT_EQ(later->state(), QProcess::Running) << "the later start became the running one";
    EXPECT_EQ(Images(), 3);
    EXPECT_EQ(Recent().value(0), db2);
    // It takes later starts itself.
    const QString third = Database("c/diddlebugdb.pdb", 4);
    ExpectEndsAtOnceWithZero(Start({third}));
    ASSERT_TRUE(Until([&] { return Images() == 4; }));
    End(later);
}

// Two logins, or two starts with different runtime folders, and the same
// TEMP: the second sees the work folder in use. It says so (its message
// box holds it) and touches nothing there; the first goes on.
TEST_F(SecondStartTest, AStartWithAnotherRuntimeFolderLeavesTheWorkFolderAlone) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    QProcess* running = Start({db});
    // Extracted: the copy of the database goes last.
    ASSERT_TRUE(Until([&] { return Images() == 3 && !QFileInfo::exists(WorkDir() + "/diddlebugdb.pdb"); }));
    const auto listing = [this] {
        QStringList out;
        for (const QFileInfo& f : QDir(WorkDir()).entryInfoList(QDir::Files | QDir::Hidden))
            out << f.fileName() + "@" + QString::number(f.lastModified().toMSecsSinceEpoch());
        return out;
    };
    const QStringList before = listing();

    const QString otherRuntime = Path("runtime2");
    ASSERT_TRUE(QDir().mkpath(otherRuntime));
    QFile::setPermissions(otherRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    const QString other = Database("other/diddlebugdb.pdb", 5);
    QProcess* second = Start({other}, QString(), SK_BIN_DIR "/skribbon", otherRuntime);
    // Its lock of the runtime folder shows it got as far as the work folder's.
    ASSERT_TRUE(Until([&] { return QFileInfo::exists(otherRuntime + "/skribbon.lock"); }));
    EXPECT_FALSE(second->waitForFinished(3000)) << "it ended without a word";
    EXPECT_FALSE(QFileInfo::exists(otherRuntime + "/skribbon.socket"));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(Recent(), QStringList({db}));

    second->kill();
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(Images(), 3);
    End(running);
    EXPECT_FALSE(QFileInfo::exists(WorkDir()));
    EXPECT_FALSE(QFileInfo::exists(Path("temp/~skribbon.lock"))) << "given back after the clean-up";
}

// A database with a Latin-1 name from an old disk, named on the command
// line relative to its folder, then handed to the running one by a later
// start: both open it by its bytes; neither lists or stores it.
TEST_F(SecondStartTest, ADatabaseWhoseNameIsNoUtf8OpensFromTheCommandLineAndTheHandOver) {
    const QString known = Database("palm/diddlebugdb.pdb", 2);
    {
        QSettings s(Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
        s.setValue("Settings/RecDiddleBase_01", known);
        s.setValue("Settings/LastDiddleBase", known);
    }
    const QByteArray folder = QFile::encodeName(Path("palm"));
    const QByteArray first = folder + "/skizze\xE4.pdb", second = folder + "/\xC4rger\xFF.pdb";
    for (const auto& [bytes, count] : {std::pair{first, 3}, std::pair{second, 4}})
        ASSERT_TRUE(fixtures::WriteFile(bytes.toStdString(),
                                        fixtures::MakeDiddleBugDB(fixtures::PatternSketches(count))));
    // Qt cannot remove them by their names: the test does, by their bytes.
    const auto removed = qScopeGuard([&] {
        for (const QByteArray& b : {first, second}) ::unlink(b.constData());
    });

    // QProcess hands arguments over as UTF-8: the shell gives the bytes.
    QProcess* running = Start({"-c", "exec \"$0\" \"$(printf 'skizze\\344.pdb')\"", SK_BIN_DIR "/skribbon"},
                              Path("palm"), "/bin/sh");
    ASSERT_TRUE(Until([&] { return Images() == 3; })) << "does not exist anymore?";
    ExpectEndsAtOnceWithZero(
        Start({"-c", "exec \"$0\" \"$(printf '\\304rger\\377.pdb')\"", SK_BIN_DIR "/skribbon"},
              Path("palm"), "/bin/sh"));
    ASSERT_TRUE(Until([&] { return Images() == 4; }));
    EXPECT_EQ(Recent(), QStringList({known}));
    QSettings s(Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
    EXPECT_EQ(s.value("Settings/LastDiddleBase").toString(), known);
    End(running);
}

}  // namespace
