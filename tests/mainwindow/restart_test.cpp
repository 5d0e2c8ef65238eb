// SPDX-License-Identifier: GPL-3.0-or-later
// A second run against the settings the first one left: the window where
// it was, the recent list, and the last database offered for View. And
// the real program ending with its session.
#include "support/settings_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QThread>

#include <csignal>

namespace {

using RestartTest = SettingsTest;

TEST_F(RestartTest, SecondRunReopensWhereTheFirstEnded) {
    Load();
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    seam.dialogAnswers = {db};
    Press(form, "actionOpenDatabase");
    ASSERT_EQ(StatusText(form), "3 image(s) extracted from database.");
    PlaceTwips(form, 1500, 750, 9600, 7200);
    Exit();
    ASSERT_FALSE(QFileInfo::exists(session().workDir()));

    Restart();
    EXPECT_EQ(Twips(form),
              QRect(1500, 750, 9600, 7200));
    EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + db);
    EXPECT_EQ(session().database(), db);
    EXPECT_EQ(form->windowTitle(), "Skribbon - [" + db + "]");
    EXPECT_EQ(StatusText(form), "Database > View (Ctrl+V) shows diddlebugdb.pdb.");
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(ButtonOn(form, "actionViewDatabase"));
    EXPECT_EQ(Entries(session().workDir()), QStringList());  // nothing extracted until View

    Press(form, "actionViewDatabase");
    EXPECT_EQ(StatusText(form), "3 image(s) extracted from database.");
    EXPECT_EQ(Entries(session().workDir()), QStringList({"1.bmp", "2.bmp", "3.bmp"}));
}

// The empty window after a restart says how to see the last database, by
// its file name alone, until the next text replaces it.
TEST_F(RestartTest, HintNamesTheLastDatabaseUntilViewed) {
    const QString db = Database("Palm/Backup [old]/DiddleBugDB (1).pdb", 2);
    Arrange({{"LastDiddleBase", db}});
    Load();
    const QString hint = "Database > View (Ctrl+V) shows DiddleBugDB (1).pdb.";
    EXPECT_EQ(StatusText(form), hint);
    Press(form, "actionOpenDatabase");  // cancelled: nothing else said
    EXPECT_EQ(StatusText(form), hint);
    Press(form, "actionViewDatabase");
    EXPECT_EQ(StatusText(form), "2 image(s) extracted from database.");
    EXPECT_FALSE(statuses.contains(hint));  // not said again

    // Gone since: no hint, the usual request.
    QFile::remove(db);
    Restart();
    EXPECT_EQ(StatusText(form), "Please choose a Diddle or DiddleBug database.");
}

// The real program, offscreen, with a home of the test's own: ended by
// the session (SIGTERM), it cleans up its work directory and saves no
// placement.
TEST(RealProgramTest, SessionEndCleansUpAndSavesNoPlacement) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + "/home", config = root.path() + "/config",
                  runtime = root.path() + "/runtime", temp = root.path() + "/temp";
    for (const QString& d : {home, config, runtime, temp}) ASSERT_TRUE(QDir().mkpath(d));
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);

    const QString db = root.path() + "/palm/diddlebugdb.pdb";
    QDir().mkpath(root.path() + "/palm");
    ASSERT_TRUE(fixtures::WriteFile(db.toStdString(),
                                    fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1))));
    const QString conf = config + "/Skribbon/Skribbon.conf";
    const std::map<QString, QString> stored = {
        // Known from an earlier run: no Palm Desktop offer.
        {"_ExePath", QString(SK_BIN_DIR) + "/skribbon.exe"},
        {"LastDiddleBase", db},
        {"RecDiddleBase_01", db},
        {"WindowState", "Normal"},
        {"WindowWidth", "9000"},
        {"WindowHeight", "7005"},
        {"WindowTop", "900"},
        {"WindowLeft", "1500"},
    };
    {
        QSettings s(conf, QSettings::IniFormat);
        s.beginGroup("Settings");
        for (const auto& [key, value] : stored) s.setValue(key, value);
        s.endGroup();
        s.sync();
        ASSERT_EQ(s.status(), QSettings::NoError);
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TEMP", temp);
    env.insert("TMPDIR", temp);
    env.remove("COMSPEC");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(SK_BIN_DIR "/skribbon", QStringList());
    ASSERT_TRUE(program.waitForStarted(30000));

    // The load creates the work directory; the window is up once it is there.
    const QString workDir = temp + "/~skribbon";
    for (int i = 0; i < 600 && !QFileInfo(workDir).isDir() &&
                    program.state() == QProcess::Running;
         ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo(workDir).isDir());
    for (const char* name : {"1.bmp", "~sk_temp.out", "diddlebugdb.pdb"}) {
        QFile f(workDir + "/" + QString(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(workDir));

    QSettings after(conf, QSettings::IniFormat);
    after.beginGroup("Settings");
    for (const auto& [key, value] : stored)
        EXPECT_EQ(after.value(key).toString(), value) << key.toStdString();
}

}  // namespace
