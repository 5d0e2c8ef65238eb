// The two other programs a path is handed to: the text viewer ("notepad.exe "
// + path, unquoted, everything after the name one file name) and lp for
// Print. Stand-ins on PATH write down the arguments they get: exactly one,
// the path, whatever it holds.
#include "faults/faults_fixture.h"

#include "platform/process.h"
#include "platform/shell.h"

#include <QDeadlineTimer>
#include <QThread>

namespace faults {
namespace {

class HandOverTest : public FaultsTest {
protected:
    void SetUp() override {
        FaultsTest::SetUp();
        oldPath = qgetenv("PATH");
        QDir().mkpath(Path("bin"));
        qputenv("PATH", Path("bin").toUtf8() + ":" + oldPath);
        seam.fakeStart = nullptr;
    }
    void TearDown() override {
        qputenv("PATH", oldPath);
        FaultsTest::TearDown();
    }

    // A program that writes each argument as [arg] into the log, which
    // appears whole or not at all.
    void StandIn(const QString& name) {
        const QString script = Path("bin/" + name);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + Log().toUtf8() +
                ".part'\nmv '" + Log().toUtf8() + ".part' '" + Log().toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Log() const { return Path("arguments.log"); }
    QByteArray TakeLog() {
        QFile f(Log());
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        f.remove();
        return text;
    }

    QByteArray oldPath;
};

TEST_F(HandOverTest, TheViewerGetsThePathAsItsOneArgument) {
    StandIn("notepad");
    for (const HostileName& n : kHostileNames) {
        SCOPED_TRACE(n.label);
        const QString report = Path(QString::fromUtf8(n.name) + "/~skribbon/~sk_temp.out");
        int error = 0;
        const int64_t pid = Shell("notepad.exe " + report, vbNormalFocus, &error);
        ASSERT_GT(pid, 0) << "error " << error;
        WaitForSingleObject(OpenProcess(SYNCHRONIZE, -1, pid), INFINITE);
        EXPECT_EQ(QString::fromUtf8(TakeLog()), "[" + report + "]");
    }
    // A relative name that looks like an option stays a file name.
    const int64_t pid = Shell("notepad.exe -x.out", vbNormalFocus, nullptr);
    ASSERT_GT(pid, 0);
    WaitForSingleObject(OpenProcess(SYNCHRONIZE, -1, pid), INFINITE);
    EXPECT_EQ(TakeLog(), "[./-x.out]");
    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

TEST_F(HandOverTest, PrintGivesLpTheFullPathAsItsOneArgument) {
    StandIn("lp");
    Seam real;  // the printing of the platform, not the test's stand-in
    ASSERT_TRUE(QDir().mkpath(Path("cwd")));
    QDir::setCurrent(Path("cwd"));
    std::vector<std::pair<QString, QString>> files;  // as given, as lp must get it
    for (const HostileName& n : kHostileNames) {
        const QString image = Path(QString::fromUtf8(n.name) + "/~skribbon/12345678.bmp");
        files.emplace_back(image, image);
    }
    files.emplace_back("-o.bmp", Path("cwd/-o.bmp"));
    for (const auto& [given, expected] : files) {
        SCOPED_TRACE(given.toStdString());
        QDir().mkpath(QFileInfo(expected).path());
        QFile(expected).open(QIODevice::WriteOnly);
        ASSERT_EQ(real.ShellExecute(nullptr, "Print", given, SW_HIDE), 42);
        // lp is not waited for; its log appears once it has run.
        QDeadlineTimer deadline(60000);
        while (!QFile::exists(Log()) && !deadline.hasExpired()) QThread::msleep(10);
        EXPECT_EQ(QString::fromUtf8(TakeLog()), "[" + expected + "]");
    }
    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

}  // namespace
}  // namespace faults
