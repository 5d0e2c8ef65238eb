// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the answers on the terminal come from the real
// program with no display at all, so a window (or Qt's attempt at one)
// shows as a failure; the line a start goes on with is what the program
// reads its "/N" and FILE from.
#include "app/command_line.h"
#include "mainwindow/main_window.h"
#include "pdbwriter/pdb_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ostream>

namespace {

const QString kHint = QStringLiteral("Try 'skribbon --help' for more information.\n");

// A home, settings, runtime and TEMP folder of the run's own, all empty.
class Sandbox {
public:
    Sandbox() {
        for (const char* d : {"home", "config", "runtime", "temp"}) QDir().mkpath(Path(d));
        QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
    bool Valid() const { return root.isValid(); }
    QString Path(const QString& rel) const { return root.path() + "/" + rel; }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "COMSPEC"})
            env.remove(name);
        env.insert("HOME", Path("home"));
        env.insert("XDG_CONFIG_HOME", Path("config"));
        env.insert("XDG_RUNTIME_DIR", Path("runtime"));
        env.insert("TEMP", Path("temp"));
        env.insert("TMPDIR", Path("temp"));
        return env;
    }

    // Every file the runs left, relative to the root.
    QStringList Files() const {
        QStringList out;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!QFileInfo(path).isDir()) out << QDir(root.path()).relativeFilePath(path);
        }
        return out;
    }

private:
    QTemporaryDir root;
};

struct TerminalCase {
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* out;  // standard output; "usage" for the help
    const char* err;  // standard error, before the hint; "" for none
};
void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class TerminalAnswer : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalAnswer, NeedsNoDisplayAndTouchesNothing) {
    const TerminalCase& c = GetParam();
    Sandbox box;
    ASSERT_TRUE(box.Valid());
    QProcess p;
    p.setProcessEnvironment(box.Environment());
    p.setWorkingDirectory(box.Path("home"));
    p.start(SK_BIN_DIR "/skribbon", c.arguments);
    ASSERT_TRUE(p.waitForFinished(30000)) << "still running: a window?";
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());

    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
    if (QString(c.out) == "usage") {
        // What a user needs to call it: FILE, /N, the options, "--" and
        // the environment the program reads.
        EXPECT_TRUE(out.startsWith("Usage: skribbon [OPTIONS] [/N] [FILE]\n")) << out.toStdString();
        for (const char* named : {"\n  FILE ", "\n  /N ", "-h, --help", "-v, --version", "\n  -- ",
                                  "\n  TEMP ", "\n  COMSPEC "})
            EXPECT_TRUE(out.contains(named)) << named;
    } else {
        EXPECT_EQ(out.toStdString(), c.out);
    }
    EXPECT_EQ(err.toStdString(), (*c.err ? QString(c.err) + "\n" + kHint : QString()).toStdString());
    EXPECT_EQ(box.Files().join(", ").toStdString(), "") << "no settings, lock, socket or work files";
}

INSTANTIATE_TEST_SUITE_P(
    Options, TerminalAnswer,
    ::testing::Values(
        TerminalCase{"Help", {"--help"}, 0, "usage", ""},
        TerminalCase{"ShortHelp", {"-h"}, 0, "usage", ""},
        TerminalCase{"HelpBesideAFile", {"/2", "diddlebugdb.pdb", "-h"}, 0, "usage", ""},
        TerminalCase{"Version", {"--version"}, 0, "Skribbon " SK_PROJECT_VERSION "\n", ""},
        TerminalCase{"ShortVersion", {"-v"}, 0, "Skribbon " SK_PROJECT_VERSION "\n", ""},
        TerminalCase{"UnknownLong", {"--x"}, 2, "", "skribbon: unknown option '--x'"},
        TerminalCase{"UnknownShort", {"-x"}, 2, "", "skribbon: unknown option '-x'"},
        TerminalCase{"UnknownInAGroup", {"-vq"}, 2, "", "skribbon: unknown option '-q'"},
        TerminalCase{"UnknownWithValue", {"a.pdb", "--size=3"}, 2, "",
                     "skribbon: unknown option '--size'"},
        TerminalCase{"QtOptionsAreNotOurs", {"-platform", "xcb"}, 2, "",
                     "skribbon: unknown option '-p'"},
        TerminalCase{"UnknownBeatsHelp", {"--help", "--x"}, 2, "", "skribbon: unknown option '--x'"},
        TerminalCase{"ValueForHelp", {"--help=all"}, 2, "",
                     "skribbon: unexpected value after '--help'"},
        TerminalCase{"TwoFiles", {"a.pdb", "b.pdb"}, 2, "", "skribbon: more than one FILE: 'a.pdb', 'b.pdb'"},
        TerminalCase{"ThreeFilesAfterN", {"/3", "a.pdb", "b.pdb", "c.pdb"}, 2, "",
                     "skribbon: more than one FILE: 'a.pdb', 'b.pdb', ..."},
        TerminalCase{"MultiplierAfterTheFile", {"a.pdb", "/2"}, 2, "",
                     "skribbon: more than one FILE: 'a.pdb', '/2'"},
        TerminalCase{"TwoFilesAfterTheEnd", {"--", "-a.pdb", "-b.pdb"}, 2, "",
                     "skribbon: more than one FILE: '-a.pdb', '-b.pdb'"},
        // "/N" multiplies only for N from 2 to 5; any other would be
        // ignored without a word.
        TerminalCase{"MultiplierZero", {"/0"}, 2, "",
                     "skribbon: no set multiplier: '/0' (N is 2, 3, 4 or 5)"},
        TerminalCase{"MultiplierOne", {"/1"}, 2, "",
                     "skribbon: no set multiplier: '/1' (N is 2, 3, 4 or 5)"},
        TerminalCase{"MultiplierNine", {"/9", "a.pdb"}, 2, "",
                     "skribbon: no set multiplier: '/9' (N is 2, 3, 4 or 5)"},
        TerminalCase{"MultiplierTen", {"/10"}, 2, "",
                     "skribbon: no set multiplier: '/10' (N is 2, 3, 4 or 5)"},
        TerminalCase{"MultiplierWithALeadingZero", {"/02"}, 2, "",
                     "skribbon: no set multiplier: '/02' (N is 2, 3, 4 or 5)"},
        TerminalCase{"HugeMultiplier", {"/99999999999999999999"}, 2, "",
                     "skribbon: no set multiplier: '/99999999999999999999' (N is 2, 3, 4 or 5)"},
        TerminalCase{"WrongMultiplierAfterAGoodOne", {"/2", "/9"}, 2, "",
                     "skribbon: no set multiplier: '/9' (N is 2, 3, 4 or 5)"},
        TerminalCase{"WrongMultiplierAfterTheFile", {"a.pdb", "/6"}, 2, "",
                     "skribbon: no set multiplier: '/6' (N is 2, 3, 4 or 5)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    QStringList arguments;
    QStringList program;  // what the program reads "/N" and FILE from
    const char* file;     // the database it opens, relative to the current folder; "" none
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartLine : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartLine, KeepsNAndFileAsTheProgramReadsThem) {
    const StartCase& c = GetParam();
    const CommandLineRequest r = ReadCommandLine(c.arguments);
    ASSERT_EQ(r.action, CommandLineRequest::Action::Start) << r.text.toStdString();
    EXPECT_EQ(r.text.toStdString(), "");
    EXPECT_EQ(r.programArguments.join("|").toStdString(), c.program.join("|").toStdString());
    const QString expected = *c.file ? QDir::current().absoluteFilePath(c.file) : QString();
    EXPECT_EQ(StartDatabase(r.programArguments).toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartLine,
    ::testing::Values(
        // As the program always read them.
        StartCase{"Nothing", {}, {}, ""},
        StartCase{"Multiplier", {"/3"}, {"/3"}, ""},
        StartCase{"EveryMultiplier", {"/5", "/2"}, {"/5", "/./2"}, "/2"},
        // Everything else is FILE, an absolute path as well.
        StartCase{"AbsoluteFile", {"/home/u/DiddleBugDB.pdb"}, {"/home/u/DiddleBugDB.pdb"},
                  "/home/u/DiddleBugDB.pdb"},
        StartCase{"MultiplierAndAbsoluteFile", {"/4", "/home/u/DiddleBugDB.pdb"},
                  {"/4", "/home/u/DiddleBugDB.pdb"}, "/home/u/DiddleBugDB.pdb"},
        StartCase{"NotOnlyDigits", {"/9x"}, {"/9x"}, "/9x"},
        StartCase{"RootFolder", {"/"}, {"/"}, "/"},
        StartCase{"RootFileLikeAWrongN", {"--", "/9"}, {"/./9"}, "/9"},
        StartCase{"File", {"palm/diddlebugdb.pdb"}, {"palm/diddlebugdb.pdb"}, "palm/diddlebugdb.pdb"},
        StartCase{"MultiplierAndFile", {"/2", "a b/diddledb.pdb"}, {"/2", "a b/diddledb.pdb"},
                  "a b/diddledb.pdb"},
        StartCase{"EmptyFile", {"/2", ""}, {"/2", ""}, ""},
        StartCase{"LoneDashIsAFile", {"-"}, {"./-"}, "-"},
        // After "--" the argument is FILE, whatever it looks like; one that
        // begins with a dash must not reach Qt as an option of its own.
        StartCase{"DashFile", {"--", "-reverse"}, {"./-reverse"}, "-reverse"},
        StartCase{"MultiplierThenDashFile", {"/4", "--", "-a.pdb"}, {"/4", "./-a.pdb"}, "-a.pdb"},
        StartCase{"OptionNamedFile", {"--", "--help"}, {"./--help"}, "--help"},
        StartCase{"EndMarkerAsFile", {"--", "--"}, {"./--"}, "--"},
        // A file called "/2" is no multiplier once "--" says it is FILE.
        StartCase{"RootFileLikeN", {"--", "/2"}, {"/./2"}, "/2"},
        StartCase{"NThenRootFileLikeN", {"/2", "/3"}, {"/2", "/./3"}, "/3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpAndVersionWinOverEverythingButAFault) {
    EXPECT_EQ(ReadCommandLine({"-vh"}).action, CommandLineRequest::Action::ShowHelp);
    EXPECT_EQ(ReadCommandLine({"a.pdb", "b.pdb", "--version"}).action,
              CommandLineRequest::Action::ShowVersion);
    // After "--" they are a file's name.
    EXPECT_EQ(ReadCommandLine({"--", "-v"}).action, CommandLineRequest::Action::Start);
}

// The one way a dash-file can be seen to open: a later start hands it to
// the program that runs (offscreen), and ends at once.
TEST(CommandLineStart, ADashFileAfterTheEndOfOptionsIsHandedOver) {
    Sandbox box;
    ASSERT_TRUE(box.Valid());
    {
        QSettings s(box.Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
        s.setValue("Settings/_ExePath", SK_BIN_DIR "/skribbon.exe");  // no Palm Desktop offer
    }
    const QString folder = box.Path("palm");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Qt takes "-reverse" as an option of its own wherever it sees one.
    const QString db = folder + "/-reverse";
    ASSERT_TRUE(fixtures::WriteFile(db.toStdString(),
                                    fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3))));

    QProcessEnvironment env = box.Environment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess running;
    running.setProcessEnvironment(env);
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.start(SK_BIN_DIR "/skribbon", QStringList());
    ASSERT_TRUE(running.waitForStarted(30000));
    const QString workDir = box.Path("temp/~skribbon");
    const auto until = [](const auto& done) { return QTest::qWaitFor(done, 60000); };
    EXPECT_TRUE(until([&] {
        return QFileInfo::exists(box.Path("runtime/skribbon.socket")) && QFileInfo(workDir).isDir();
    }));

    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(folder);
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(SK_BIN_DIR "/skribbon", {"--", "-reverse"});
    EXPECT_TRUE(later.waitForFinished(30000)) << "still running: a message box?";
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(until([&] { return QDir(workDir).entryList({"*.bmp"}, QDir::Files).size() == 3; }))
        << "the running program opened it";
    {
        QSettings s(box.Path("config/Skribbon/Skribbon.conf"), QSettings::IniFormat);
        EXPECT_EQ(s.value("Settings/RecDiddleBase_01").toString().toStdString(), db.toStdString());
    }

    ::kill(static_cast<pid_t>(running.processId()), SIGTERM);
    EXPECT_TRUE(running.waitForFinished(30000));
    if (running.state() != QProcess::NotRunning) running.kill();
}

}  // namespace
