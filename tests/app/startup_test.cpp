// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_dialog.h"
#include "startup/program.h"
#include "mainwindow/main_window.h"
#include "platform/environment.h"
#include "support/test_seam.h"
#include "app/app_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>


using namespace apptest;

namespace {

const QString kQuestionStart =
    QStringLiteral("Do you want to add a button for Skribbon in \"Palm Desktop\"?");

// The seam of a later start, which can see the running instance end while
// it waits.
struct StartupSeam : TestSeam {
    std::function<void()> onHandOver;
    bool HandOverToRunningInstance(const QString& path) override {
        if (onHandOver) onHandOver();
        return TestSeam::HandOverToRunningInstance(path);
    }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + QStringLiteral("/Skribbon Bin");
        ASSERT_TRUE(QDir().mkpath(exeDir));
        ClearSettings();
        test.exeDir = exeDir;
        // Nothing outside may start; the Registry Editor is played. A
        // Windows compatibility layer puts one on PATH.
        test.fakeStart = [](const QString&) { return true; };
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/wine")));
        ASSERT_TRUE(WriteFile(dir.path() + QStringLiteral("/wine/regedit"), "#!/bin/sh\n"));
        QFile::setPermissions(dir.path() + QStringLiteral("/wine/regedit"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        test.env[QStringLiteral("PATH")] = dir.path() + QStringLiteral("/wine:/usr/bin:/bin");
    }
    void TearDown() override { CloseAllWindows(); }

    QString OwnKey() const { return exeDir + QStringLiteral("/skribbon.exe"); }
    QString RegFile() const { return exeDir + QStringLiteral("/SkribbonButton.reg"); }
    void PutConverterBeside() { ASSERT_TRUE(WriteFile(exeDir + QStringLiteral("/bugbmp.exe"))); }

    // A start of the program, as main() makes it; each start a Program of
    // its own, kept to the end of the test.
    bool Start() { return programs.emplace_back(std::make_unique<Program>())->start(); }

    QTemporaryDir dir;
    QString exeDir;
    StartupSeam test;
    SeamGuard guard{&test};
    std::vector<std::unique_ptr<Program>> programs;
};

struct LaterStartCase {
    const char* name;
    QStringList arguments;
    const char* handed;  // the file handed over, relative to the current folder; "" none
    bool taken;          // whether the running instance answers
};
void PrintTo(const LaterStartCase& c, std::ostream* os) { *os << c.name; }

class LaterStart : public StartupTest, public ::testing::WithParamInterface<LaterStartCase> {};

// A start while Skribbon runs hands its file over, as an absolute path, and
// ends without a window, reading and writing nothing; it says so only when
// the running one does not answer.
TEST_P(LaterStart, HandsItsFileOverAndTouchesNothing) {
    const LaterStartCase& c = GetParam();
    PutConverterBeside();
    Store(QStringLiteral("_ExePath"), QStringLiteral("/elsewhere/skribbon.exe"));
    test.instanceLockFree = false;
    test.handOverTaken = c.taken;
    test.arguments = c.arguments;

    const bool ran = Start();

    const QString handed = *c.handed ? QDir::current().absoluteFilePath(c.handed) : QString();
    if (c.taken) {
        EXPECT_EQ(test.handOvers, std::vector<QString>({handed}));
        EXPECT_TRUE(test.messages.empty());
    } else {
        // Tried again while the lock stays held, then told.
        EXPECT_GT(test.handOvers.size(), 1u);
        for (const QString& h : test.handOvers) EXPECT_EQ(h, handed);
        ASSERT_EQ(test.messages.size(), 1u);
        EXPECT_EQ(test.messages[0].prompt, QStringLiteral("Skribbon is already running."));
        EXPECT_EQ(test.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    }
    EXPECT_FALSE(test.laterStarts) << "only the running one listens";
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), QStringLiteral("/elsewhere/skribbon.exe"));
    EXPECT_FALSE(QFile::exists(RegFile()));
    EXPECT_TRUE(VisibleWindows().empty());
    // No main window was even made.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<MainWindow*>(w), nullptr);
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterStart,
    ::testing::Values(
        LaterStartCase{"File", {"palm/diddlebugdb.pdb"}, "palm/diddlebugdb.pdb", true},
        LaterStartCase{"MultiplierAndFile", {"/2", "a b/DiddleBugDB.pdb"}, "a b/DiddleBugDB.pdb", true},
        LaterStartCase{"NoFileOnlyTheWindow", {}, "", true},
        LaterStartCase{"LoneMultiplier", {"/3"}, "", true},
        LaterStartCase{"NoAnswer", {"palm/diddlebugdb.pdb"}, "palm/diddlebugdb.pdb", false},
        LaterStartCase{"NoAnswerWithoutAFile", {}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The running instance is ending: it takes nothing, and its lock comes
// free. This start runs in its place.
TEST_F(StartupTest, AStartThatGetsNoAnswerRunsOnItsOwnOnceTheLockIsFree) {
    PutConverterBeside();
    Store(QStringLiteral("_ExePath"), OwnKey());
    test.instanceLockFree = false;
    test.handOverTaken = false;
    test.onHandOver = [this] { test.instanceLockFree = test.handOvers.size() >= 2; };

    Start();

    EXPECT_EQ(test.handOvers.size(), 3u);
    EXPECT_TRUE(test.messages.empty());
    EXPECT_TRUE(test.laterStarts) << "it listens for later starts now";
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
}

// Another login or another runtime folder, the same TEMP: the work folder
// is in use. This start says so and touches nothing.
TEST_F(StartupTest, AWorkFolderInUseByALiveInstanceRefusesTheStart) {
    const QString temp = dir.path() + QStringLiteral("/temp");
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("/~skribbon")));
    ASSERT_TRUE(WriteFile(temp + QStringLiteral("/~skribbon/1.bmp"), "theirs"));
    test.env[QStringLiteral("TEMP")] = temp;
    PutConverterBeside();
    Store(QStringLiteral("_ExePath"), QStringLiteral("/elsewhere/skribbon.exe"));
    QLockFile theirs(temp + QStringLiteral("/~skribbon.lock"));
    ASSERT_TRUE(theirs.tryLock(0));

    Start();

    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].prompt, QStringLiteral("Skribbon is already running."));
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(test.handOvers.empty()) << "no socket of ours reaches that one";
    EXPECT_FALSE(test.laterStarts);
    EXPECT_TRUE(VisibleWindows().empty());
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), QStringLiteral("/elsewhere/skribbon.exe"));
    EXPECT_FALSE(QFile::exists(RegFile()));
    EXPECT_EQ(ReadFile(temp + QStringLiteral("/~skribbon/1.bmp")), QByteArray("theirs"));

    // Once that one has ended, this one runs and holds the lock itself.
    theirs.unlock();
    test.messages.clear();
    Store(QStringLiteral("_ExePath"), OwnKey());
    Start();
    EXPECT_TRUE(test.messages.empty());
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
    QLockFile another(temp + QStringLiteral("/~skribbon.lock"));
    EXPECT_FALSE(another.tryLock(0));
    CloseAllWindows();
    EXPECT_TRUE(another.tryLock(0)) << "given back at the end, after the clean-up";
    EXPECT_FALSE(QFileInfo::exists(temp + QStringLiteral("/~skribbon")));
}

// The location dialog closed, the program ends without the main window's
// clean-up: the work folder and the instance lock come free with the
// program all the same.
TEST_F(StartupTest, AnEndWithoutTheMainWindowGivesTheWorkFolderBack) {
    const QString temp = dir.path() + QStringLiteral("/temp");
    ASSERT_TRUE(QDir().mkpath(temp));
    test.env[QStringLiteral("TEMP")] = temp;
    Store(QStringLiteral("_ExePath"), OwnKey());

    ASSERT_TRUE(Start());
    ASSERT_NE(VisibleWindow<SetupDialog>(), nullptr) << "no converter: the location dialog";
    ASSERT_TRUE(test.laterStarts);
    QLockFile another(temp + QStringLiteral("/~skribbon.lock"));
    EXPECT_FALSE(another.tryLock(0)) << "held while the dialog asks";

    CloseAllWindows();
    EXPECT_FALSE(another.tryLock(0)) << "held until the program goes";
    programs.clear();
    EXPECT_TRUE(another.tryLock(0));
}

// The start that runs listens, and a file handed over reaches its main
// window, which says what it says of a FILE argument.
TEST_F(StartupTest, TheFirstStartListensAndItsWindowTakesLaterStarts) {
    PutConverterBeside();
    Store(QStringLiteral("_ExePath"), OwnKey());

    Start();

    ASSERT_TRUE(test.laterStarts);
    ASSERT_NE(VisibleWindow<MainWindow>(), nullptr);
    const QString gone = dir.path() + QStringLiteral("/gone/diddlebugdb.pdb");
    test.laterStarts(gone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !test.messages.empty(); }, 10000));
    EXPECT_TRUE(test.messages[0].prompt.contains(gone)) << test.messages[0].prompt.toStdString();
}

TEST_F(StartupTest, FirstRunStoresThePathBeforeAskingAndTheNextStartAsksNothing) {
    PutConverterBeside();
    QString storedWhileAsking = QStringLiteral("<not asked>");
    test.onMessage = [&](const TestSeam::Message& m) {
        if (m.prompt.startsWith(kQuestionStart)) storedWhileAsking = Setting(QStringLiteral("_ExePath"));
    };
    test.answers = {QMessageBox::No};

    Start();

    EXPECT_EQ(storedWhileAsking, OwnKey());
    ASSERT_EQ(test.messages.size(), 1u);  // No: no note, no Registry Editor
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(test.starts.empty());
    EXPECT_TRUE(QFile::exists(RegFile()));
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);

    // Started again from the same place: no offer, the file is not rewritten.
    CloseAllWindows();
    ASSERT_TRUE(WriteFile(RegFile(), "kept"));
    test.messages.clear();
    Start();
    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ReadFile(RegFile()), QByteArray("kept"));
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), OwnKey());
}

// Without a Registry Editor there is no Palm Desktop to add a button to:
// no question and no registry file, and the path is stored as always.
TEST_F(StartupTest, NoRegistryEditorMeansNoOffer) {
    PutConverterBeside();
    test.env[QStringLiteral("PATH")] = QStringLiteral("/usr/bin:/bin");

    Start();

    EXPECT_TRUE(test.messages.empty());
    EXPECT_FALSE(QFile::exists(RegFile()));
    EXPECT_TRUE(test.starts.empty());
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), OwnKey());
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
}

// The offer is made where the merge finds a Registry Editor: in
// Skribbon's own folder or on PATH, never in the folder it was started from.
TEST_F(StartupTest, TheRegistryEditorIsLookedForBesideSkribbonThenOnPath) {
    const QString here = dir.path() + QStringLiteral("/started here");
    ASSERT_TRUE(QDir().mkpath(here));
    ASSERT_TRUE(WriteFile(here + QStringLiteral("/regedit.exe"), "#!/bin/sh\n"));
    QFile::setPermissions(here + QStringLiteral("/regedit.exe"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));
    test.env[QStringLiteral("PATH")] = QStringLiteral(".::/usr/bin:/bin");
    PutConverterBeside();
    Start();
    QDir::setCurrent(before);
    EXPECT_TRUE(test.messages.empty());
    EXPECT_FALSE(QFile::exists(RegFile()));

    CloseAllWindows();
    ClearSettings();
    ASSERT_TRUE(QFile::rename(here + QStringLiteral("/regedit.exe"), exeDir + QStringLiteral("/regedit")));
    test.answers = {QMessageBox::No};
    Start();
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_TRUE(test.messages[0].prompt.startsWith(kQuestionStart));
}

TEST_F(StartupTest, MovedDirectoryMakesTheOfferAgain) {
    PutConverterBeside();
    Store(QStringLiteral("_ExePath"), dir.path() + QStringLiteral("/old place/skribbon.exe"));
    test.answers = {QMessageBox::No};

    Start();

    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_TRUE(test.messages[0].prompt.startsWith(kQuestionStart));
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), OwnKey());
}

TEST_F(StartupTest, YesMergesBeforeAnyWindowOpens) {
    PutConverterBeside();
    bool windowOpenDuringMerge = true;
    test.fakeStart = [&](const QString&) {
        windowOpenDuringMerge = !VisibleWindows().empty();
        return true;
    };
    test.answers = {QMessageBox::Yes};

    Start();

    ASSERT_EQ(test.messages.size(), 2u);
    EXPECT_EQ(test.messages[1].prompt,
              QStringLiteral("Please confirm the following \"Registry Editor\" message(s)."));
    ASSERT_EQ(test.starts.size(), 1u);
    EXPECT_EQ(test.starts[0].commandLine,
              QStringLiteral("regedit.exe \"") + RegFile() + QStringLiteral("\""));
    EXPECT_EQ(test.starts[0].windowStyle, WindowStyle::Visible);
    EXPECT_FALSE(windowOpenDuringMerge);
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
}

TEST_F(StartupTest, UnwritableRegistryFileIsReportedAndTheStartGoesOn) {
    // The program's folder is gone: no file can be written there.
    const QString converter = dir.path() + QStringLiteral("/bugbmp.exe");
    ASSERT_TRUE(WriteFile(converter));
    Store(QStringLiteral("BugBmpPath"), converter);
    test.exeDir = dir.path() + QStringLiteral("/no such folder");

    const bool ran = Start();

    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    EXPECT_TRUE(test.messages[0].prompt.contains(*test.exeDir + QStringLiteral("/SkribbonButton.reg")));
    EXPECT_FALSE(test.messages[0].prompt.startsWith(kQuestionStart));
    EXPECT_EQ(Setting(QStringLiteral("_ExePath")), *test.exeDir + QStringLiteral("/skribbon.exe"));
    EXPECT_EQ(ShownSession().converter(), converter);
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
    EXPECT_TRUE(ran);
}

TEST_F(StartupTest, UnwritableSettingsStoreEndsTheStartWithAMessage) {
    PutConverterBeside();
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Skribbon"),
                    QStringLiteral("Skribbon"));
    const QString file = store.fileName();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be

    const bool ran = Start();

    QDir(file).removeRecursively();
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    EXPECT_TRUE(test.messages[0].prompt.contains(file));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(VisibleWindows().empty());
    EXPECT_FALSE(QFile::exists(RegFile()));
}

struct ConverterCase {
    const char* name;
    bool beside;            // bugbmp.exe in the program's folder
    const char* stored;     // "BugBmpPath": "" none, "FILE" a real BugBMP.exe, else as given
    bool expectMainWindow;
};

// Cases show by name in test listings.
void PrintTo(const ConverterCase& c, std::ostream* os) { *os << c.name; }

class ConverterLookup : public StartupTest,
                        public ::testing::WithParamInterface<ConverterCase> {};

TEST_P(ConverterLookup, ChoosesTheFirstWindow) {
    const ConverterCase& c = GetParam();
    Store(QStringLiteral("_ExePath"), OwnKey());
    if (c.beside) PutConverterBeside();
    const QString capitals = dir.path() + QStringLiteral("/Tools/BugBMP.exe");
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Tools")));
    ASSERT_TRUE(WriteFile(capitals));
    QString stored = QString::fromUtf8(c.stored);
    if (stored == QLatin1String("FILE")) {
        stored = capitals;
    } else if (!stored.isEmpty()) {
        stored = dir.path() + QLatin1Char('/') + stored;
    }
    if (!stored.isEmpty()) Store(QStringLiteral("BugBmpPath"), stored);

    Start();

    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(VisibleWindow<MainWindow>() != nullptr, c.expectMainWindow);
    EXPECT_EQ(VisibleWindow<SetupDialog>() != nullptr, !c.expectMainWindow);
    if (c.beside) {
        EXPECT_EQ(ShownSession().converter(), exeDir + QStringLiteral("/bugbmp.exe"));
    } else if (c.expectMainWindow) {
        EXPECT_EQ(ShownSession().converter(), stored);
    }
    // The stored path is never rewritten by the start.
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConverterLookup,
    ::testing::Values(ConverterCase{"BesideWinsOverStalePath", true, "gone/bugbmp.exe", true},
                      ConverterCase{"StoredPathInCapitals", false, "FILE", true},
                      ConverterCase{"NothingStored", false, "", false},
                      ConverterCase{"StoredPathGone", false, "gone/bugbmp.exe", false},
                      ConverterCase{"StoredFileOfAnotherName", false, "Tools", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TheInterpreterIsComspecAndTheWorkDirIsInTemp) {
    Store(QStringLiteral("_ExePath"), OwnKey());
    PutConverterBeside();
    test.env[QStringLiteral("COMSPEC")] = QStringLiteral("/usr/local/bin/Command Shell");
    test.env[QStringLiteral("TEMP")] = QStringLiteral("/var/Temp");

    Start();

    EXPECT_EQ(ShownSession().commandInterpreter(), QStringLiteral("/usr/local/bin/Command Shell"));
    EXPECT_EQ(ShownSession().workDir(), QStringLiteral("/var/Temp/~skribbon"));
}

TEST_F(StartupTest, WithoutComspecTheInterpreterBesideTheProgramIsUsed) {
    Store(QStringLiteral("_ExePath"), OwnKey());
    PutConverterBeside();
    test.env[QStringLiteral("COMSPEC")] = std::nullopt;

    Start();

    EXPECT_EQ(ShownSession().commandInterpreter(), exeDir + QStringLiteral("/skribbon-cmd"));
    EXPECT_EQ(ShownSession().workDir(), TempFolder() + QStringLiteral("/~skribbon"));
}

}  // namespace
