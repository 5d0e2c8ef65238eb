// SPDX-License-Identifier: GPL-3.0-or-later
// A session that ends while Skribbon extracts 3000 sketches: the session
// manager sends SIGTERM to the real program in the middle of its per-image
// runs. The runs in flight end, no new one starts, the work folder goes
// with everything in it, and no converter is left running.
#include "faults/faults_fixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace faults {
namespace {

// Processes whose command line mentions text (the converter's names the
// database copy inside the test's own folder).
QStringList ProcessesMentioning(const QString& text) {
    QStringList found;
    const QByteArray needle = QFile::encodeName(text);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toInt() <= 0) continue;
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        QByteArray line = cmdline.readAll();
        if (line.contains(needle)) found << pid + ": " + QString::fromLocal8Bit(line.replace('\0', ' '));
    }
    return found;
}

int PicturesIn(const QString& folder) {
    return QDir(folder).entryList({"*.bmp"}, QDir::Files).size();
}

TEST(EndSignal, SigtermDuringThe3000RunsLeavesNoConverterAndNoPicture) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    for (const char* d : {"home", "config", "runtime", "temp", "palm"}) QDir().mkpath(base + "/" + d);
    QFile::setPermissions(base + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::vector<fixtures::Sketch> sketches;
    for (int i = 1; i <= 3000; ++i) {
        auto bitmap = fixtures::BlankBitmap();
        fixtures::SetPixel(bitmap, 160, i % 160, (i / 160) % 160);
        sketches.push_back({"Sketch " + std::to_string(i), bitmap, "", false});
    }
    const QString database = base + "/palm/diddlebugdb.pdb";
    ASSERT_TRUE(fixtures::WriteFile(database.toStdString(), fixtures::MakeDiddleBugDB(sketches)));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "COMSPEC", "TMPDIR"}) env.remove(name);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", base + "/home");
    env.insert("XDG_CONFIG_HOME", base + "/config");
    env.insert("XDG_RUNTIME_DIR", base + "/runtime");
    env.insert("TEMP", base + "/temp");
    QProcess skribbon;
    skribbon.setProcessEnvironment(env);
    skribbon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    skribbon.start(SK_BIN_DIR "/skribbon", {database});
    ASSERT_TRUE(skribbon.waitForStarted());

    // In the middle of the runs.
    const QString workDir = base + "/temp/~skribbon";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return PicturesIn(workDir) >= 300 || skribbon.state() != QProcess::Running; }, 120000))
        << "no picture came in two minutes";
    ASSERT_GE(PicturesIn(workDir), 300) << "the runs never got going";
    ASSERT_LT(PicturesIn(workDir), 3000) << "the runs were over too soon";
    ASSERT_EQ(::kill(static_cast<pid_t>(skribbon.processId()), SIGTERM), 0);

    ASSERT_TRUE(skribbon.waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(skribbon.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(skribbon.exitCode(), 0);
    EXPECT_TRUE(ProcessesMentioning(base).isEmpty()) << ProcessesMentioning(base).join("\n").toStdString();
    // The work folder went whole: not a picture, not half of one.
    EXPECT_FALSE(QFileInfo::exists(workDir));
    QStringList left;
    QDirIterator it(base + "/temp", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) left << it.next();
    EXPECT_TRUE(left.isEmpty()) << left.join("\n").toStdString();
}

}  // namespace
}  // namespace faults
