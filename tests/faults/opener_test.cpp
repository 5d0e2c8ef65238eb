// View and Open hand a path to the desktop's opener, xdg-open. A stand-in
// on PATH writes down the arguments it gets, exactly one, the path,
// whatever it holds, and ends with the exit code the case asks for: the
// ones that mean no program took the file are told to the user.
#include "faults/faults_fixture.h"

#include "platform/shell.h"

#include <QDeadlineTimer>
#include <QThread>

namespace faults {
namespace {

class OpenerTest : public FaultsTest {
protected:
    void SetUp() override {
        FaultsTest::SetUp();
        oldPath = qgetenv("PATH");
        QDir().mkpath(Path("bin"));
        qputenv("PATH", Path("bin").toUtf8() + ":" + oldPath);
    }
    void TearDown() override {
        qputenv("PATH", oldPath);
        FaultsTest::TearDown();
    }

    // xdg-open that writes each argument as [arg] into the log, which
    // appears whole or not at all, and then exits with code.
    void StandIn(int code = 0) {
        const QString script = Path("bin/xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + Log().toUtf8() +
                ".part'\nmv '" + Log().toUtf8() + ".part' '" + Log().toUtf8() + "'\nexit " +
                QByteArray::number(code) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Log() const { return Path("arguments.log"); }
    // The opener is not waited for: the log, and what its end brings,
    // come from the event loop.
    QByteArray TakeLog() {
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(Log()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        QFile f(Log());
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        f.remove();
        return text;
    }

    Seam real;  // the desktop of the platform, not the test's stand-in
    QByteArray oldPath;
};

TEST_F(OpenerTest, GetsThePathAsItsOneArgument) {
    StandIn();
    ASSERT_TRUE(QDir().mkpath(Path("cwd")));
    QDir::setCurrent(Path("cwd"));
    std::vector<std::pair<QString, QString>> files;  // as given, as the opener must get it
    for (const HostileName& n : kHostileNames) {
        const QString image = Path(QString::fromUtf8(n.name) + "/~skribbon/12345678.bmp");
        files.emplace_back(image, image);
    }
    files.emplace_back("-o.bmp", Path("cwd/-o.bmp"));  // never an option
    for (const auto& [given, expected] : files) {
        SCOPED_TRACE(given.toStdString());
        QDir().mkpath(QFileInfo(expected).path());
        QFile(expected).open(QIODevice::WriteOnly);
        ASSERT_EQ(real.ShellExecute(nullptr, "Open", given, SW_SHOWNORMAL), 42);
        EXPECT_EQ(QString::fromUtf8(TakeLog()), "[" + expected + "]");
    }
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

struct OutcomeCase {
    const char* name;
    int exitCode;  // -1: no opener on PATH at all
    bool told;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OpenerOutcomeTest : public OpenerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OpenerOutcomeTest, NoProgramForTheFileIsTold) {
    const OutcomeCase& c = GetParam();
    const QString image = Path("palm/12345678.bmp");
    QDir().mkpath(Path("palm"));
    QFile(image).open(QIODevice::WriteOnly);
    if (c.exitCode >= 0) StandIn(c.exitCode);
    else qputenv("PATH", Path("bin").toUtf8());  // nothing in it

    const intptr_t result = real.ShellExecute(nullptr, "View", image, SW_SHOWNORMAL);
    if (c.exitCode >= 0) {
        EXPECT_EQ(result, 42) << "handed over, not waited for";
        EXPECT_EQ(TakeLog(), "[" + image.toUtf8() + "]");
    } else {
        EXPECT_EQ(result, 2);
    }
    ASSERT_EQ(seam.messages.size(), c.told ? 1u : 0u);
    if (c.told) {
        EXPECT_TRUE(seam.messages[0].prompt.startsWith("No program could open the file\r\n\"" + image + "\"."))
            << seam.messages[0].prompt.toStdString();
        EXPECT_EQ(seam.messages[0].buttons, unsigned(vbExclamation | vbOKOnly));
        EXPECT_EQ(seam.messages[0].title, "Skribbon");
    }
}

INSTANTIATE_TEST_SUITE_P(Openers, OpenerOutcomeTest,
                         ::testing::Values(OutcomeCase{"AProgramTookIt", 0, false},
                                           OutcomeCase{"NoProgramForTheType", 3, true},
                                           OutcomeCase{"TheProgramFailed", 4, true},
                                           OutcomeCase{"NoOpenerAtAll", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
