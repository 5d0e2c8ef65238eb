// SPDX-License-Identifier: GPL-3.0-or-later
// View and Open, and the About box's links, hand a path or an address to
// the desktop's opener, xdg-open. A stand-in on PATH writes down the
// arguments it gets, exactly one, the path, whatever it holds, and ends
// with the exit code the case asks for, at once or only after the time in
// which an opener that found no program has ended: an early end with an
// error is told to the user, a late one is the viewer's own affair.
#include "faults/faults_fixture.h"

#include "platform/shell.h"

#include <QProcess>
#include <QTest>

#include <csignal>
#include <ostream>

namespace faults {
namespace {

// Counts the openers whose end the program has dealt with: it lets an
// opener's QProcess go (deleteLater) once it has told what the end means.
class OpenersLetGo : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DeferredDelete && qobject_cast<QProcess*>(watched)) ++count;
        return false;
    }
};

class OpenerTest : public FaultsTest {
protected:
    void SetUp() override {
        FaultsTest::SetUp();
        QCoreApplication::instance()->installEventFilter(&letGo);
        oldPath = qgetenv("PATH");
        QDir().mkpath(Path("bin"));
        qputenv("PATH", Path("bin").toUtf8() + ":" + oldPath);
    }
    void TearDown() override {
        QCoreApplication::instance()->removeEventFilter(&letGo);
        qputenv("PATH", oldPath);
        FaultsTest::TearDown();
    }

    // xdg-open that writes each argument as [arg] into the log, which
    // appears whole or not at all, and its process id beside it; then,
    // after delayMs, exits with code.
    void StandIn(int code = 0, int delayMs = 0) {
        const QString script = Path("bin/xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray log = Log().toUtf8();
        f.write("#!/bin/sh\necho $$ > '" + log + ".pid'\n" +
                "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + log + ".part'\n" +
                "mv '" + log + ".part' '" + log + "'\n");
        if (delayMs > 0) f.write("sleep " + QByteArray::number(delayMs / 1000.0) + "\n");
        f.write("exit " + QByteArray::number(code) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Log() const { return Path("arguments.log"); }
    // The opener is not waited for: its log comes while the event loop runs.
    QByteArray TakeLog() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Log()); }, 30000))
            << "the opener wrote no log";
        QFile f(Log());
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        f.remove();
        return text;
    }
    // Runs the event loop until the program has dealt with the end of
    // `openers` openers in all.
    bool WaitUntilLetGo(int openers) {
        return QTest::qWaitFor([&] { return letGo.count >= openers; }, 30000);
    }

    Seam real;  // the desktop of the platform, not the test's stand-in
    QByteArray oldPath;
    OpenersLetGo letGo;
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
        ASSERT_TRUE(real.OpenWithDesktop(nullptr, "Open", given));
        EXPECT_EQ(QString::fromUtf8(TakeLog()), "[" + expected + "]");
    }
    EXPECT_TRUE(WaitUntilLetGo(static_cast<int>(files.size())));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(MarkersBelow({tmp.path(), SK_BIN_DIR, startDir}), QStringList());
}

// How the stand-in opener behaves in a case.
enum class Opener {
    None,         // no xdg-open on PATH at all
    CannotStart,  // on PATH, but its interpreter is missing
    EndsAtOnce,   // ends at once with the exit code
    EndsLater,    // still running when the verdict time is over, then ends with the code
};

struct OutcomeCase {
    const char* name;
    Opener opener;
    int exitCode;
    const char* target;  // nullptr: a picture file of the test
    bool told;
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class OpenerOutcomeTest : public OpenerTest, public ::testing::WithParamInterface<OutcomeCase> {
protected:
    // An opener that cannot run: exec finds no interpreter for it.
    void Unstartable() {
        const QString script = Path("bin/xdg-open");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/no/such/interpreter\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the event loop until the program has dealt with the opener's
    // end; by then it has been reaped too (its process id is gone: no
    // zombie stays).
    void WaitUntilReaped() {
        bool ok = false;
        const pid_t pid = ReadPid().toInt(&ok);
        ASSERT_TRUE(ok) << "the opener wrote no process id";
        ASSERT_TRUE(WaitUntilLetGo(1)) << "the opener's end never came";
        EXPECT_NE(::kill(pid, 0), 0) << "the opener was never reaped";
    }

    // Runs the event loop until a message comes.
    void WaitForMessage() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !seam.messages.empty(); }, 10000))
            << "no message came";
    }

    QString ReadPid() {
        QFile f(Log() + ".pid");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
    }
};

TEST_P(OpenerOutcomeTest, NoProgramIsToldOnlyWhenTheOpenerFails) {
    const OutcomeCase& c = GetParam();
    QString target = c.target ? QString::fromUtf8(c.target) : QString();
    if (!c.target) {
        target = Path("palm/12345678.bmp");
        QDir().mkpath(Path("palm"));
        QFile(target).open(QIODevice::WriteOnly);
    }
    switch (c.opener) {
    case Opener::None: qputenv("PATH", Path("bin").toUtf8()); break;  // nothing in it
    case Opener::CannotStart: Unstartable(); break;
    case Opener::EndsAtOnce: StandIn(c.exitCode); break;
    case Opener::EndsLater: StandIn(c.exitCode, kOpenerVerdictMs + 400); break;
    }

    const bool handedOver = real.OpenWithDesktop(nullptr, "View", target);
    switch (c.opener) {
    case Opener::None: EXPECT_FALSE(handedOver); break;
    case Opener::CannotStart:
        EXPECT_TRUE(handedOver) << "handed over: the failure comes later";
        WaitForMessage();
        break;
    case Opener::EndsAtOnce:
    case Opener::EndsLater:
        EXPECT_TRUE(handedOver) << "handed over, not waited for";
        EXPECT_EQ(TakeLog(), "[" + target.toUtf8() + "]");
        WaitUntilReaped();
        break;
    }
    if (!c.told) {
        EXPECT_EQ(seam.prompts(), std::vector<QString>());
        return;
    }
    ASSERT_EQ(seam.messages.size(), 1u);
    const QString what = c.target ? "address" : "file";
    EXPECT_TRUE(seam.messages[0].prompt.startsWith("No program could open the " + what + "\n\"" +
                                                   target + "\".\n\n"))
        << seam.messages[0].prompt.toStdString();
    EXPECT_EQ(seam.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(seam.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(seam.messages[0].title, "Skribbon");
}

constexpr const char* kWebPage = "https://skribbon.example/";
constexpr const char* kMail = "mailto:Ann Maker <ann@skribbon.example>";

INSTANTIATE_TEST_SUITE_P(
    Openers, OpenerOutcomeTest,
    ::testing::Values(OutcomeCase{"AProgramTookIt", Opener::EndsAtOnce, 0, nullptr, false},
                      OutcomeCase{"NoProgramForTheType", Opener::EndsAtOnce, 3, nullptr, true},
                      OutcomeCase{"TheProgramFailed", Opener::EndsAtOnce, 4, nullptr, true},
                      OutcomeCase{"NoOpenerAtAll", Opener::None, 0, nullptr, true},
                      OutcomeCase{"TheOpenerCannotStart", Opener::CannotStart, 0, nullptr, true},
                      // A viewer that the opener waited for, ending in an
                      // error long after it showed the picture.
                      OutcomeCase{"AViewerThatFailsLater", Opener::EndsLater, 4, nullptr, false},
                      OutcomeCase{"AWebPageWithABrowser", Opener::EndsAtOnce, 0, kWebPage, false},
                      OutcomeCase{"AWebPageWithoutOpener", Opener::None, 0, kWebPage, true},
                      OutcomeCase{"AWebPageWithoutBrowser", Opener::EndsAtOnce, 3, kWebPage, true},
                      OutcomeCase{"AMailWithoutOpener", Opener::None, 0, kMail, true},
                      OutcomeCase{"AMailWithoutMailProgram", Opener::EndsAtOnce, 3, kMail, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The advice names what is missing for each kind of target.
TEST_F(OpenerTest, TheMessageSaysWhichProgramIsMissing) {
    qputenv("PATH", Path("bin").toUtf8());  // no opener
    const QString image = Path("12345678.bmp");
    QFile(image).open(QIODevice::WriteOnly);
    for (const QString& target : {image, QString(kWebPage), QString(kMail)})
        real.OpenWithDesktop(nullptr, "Open", target);
    ASSERT_EQ(seam.prompts(), std::vector<QString>({
        "No program could open the file\n\"" + image + "\".\n\nPlease install an image "
        "viewer, or choose one for bitmap images (.bmp) in the settings of your desktop.",
        "No program could open the address\n\"https://skribbon.example/\".\n\nPlease "
        "install a web browser, or choose one in the settings of your desktop.",
        "No program could open the address\n\"mailto:Ann Maker <ann@skribbon.example>\"."
        "\n\nPlease install a mail program, or choose one in the settings of your desktop.",
    }));
}

}  // namespace
}  // namespace faults
