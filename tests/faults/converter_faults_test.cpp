// SPDX-License-Identifier: GPL-3.0-or-later
// The converter failing during its runs: killed, writing nothing, stopped
// by a damaged sketch, killed by the system in the middle of writing an
// image. The extraction always ends; an image that is not there shows as
// a damaged sketch; nothing half-written is ever left behind.
#include "faults/faults_fixture.h"

#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace faults {
namespace {

// A sketch whose runs end short of its bitmap: the converter refuses it.
std::vector<uint8_t> DatabaseWithDamagedSketch(const std::vector<fixtures::Sketch>& sketches,
                                               size_t damaged) {
    std::vector<std::vector<uint8_t>> records;
    for (size_t i = 0; i < sketches.size(); ++i) {
        auto record = fixtures::MakeDiddleBugRecord(sketches[i]);
        // Sketch length (bytes 8-9) cut to the thumbnail and one run.
        if (i == damaged) fixtures::PutU16(record, 8, 82);
        records.push_back(record);
    }
    return fixtures::MakePdb("DiddleBugDB", "DIDB", records);
}

struct RunFaultCase {
    const char* name;
    const char* standIn;  // shell text before the real converter runs; "" = the real one
    int badImage;         // the image that does not arrive
};

void PrintTo(const RunFaultCase& c, std::ostream* os) { *os << c.name; }

class RunFaultTest : public FaultsTest, public ::testing::WithParamInterface<RunFaultCase> {};

TEST_P(RunFaultTest, TheExtractionGoesOnAndTheMissingImageShowsAsDamaged) {
    const RunFaultCase& c = GetParam();
    const auto sketches = fixtures::PatternSketches(5);
    Load();
    if (*c.standIn) session().setConverter(WriteStandIn(c.standIn));
    session().setDatabase(Path("palm/diddlebugdb.pdb"));
    QDir().mkpath(Path("palm"));
    ASSERT_TRUE(fixtures::WriteFile(session().database().toStdString(),
                                    DatabaseWithDamagedSketch(sketches, *c.standIn ? 99 : c.badImage - 1)));
    const QString folderBefore = QDir::currentPath();
    form->ExtractDatabase();

    // The run ended normally as far as the extraction can tell: no message,
    // and a count that says what is missing.
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    const QString count =
        "4 image(s) extracted from database, 1 damaged (" + QString::number(c.badImage) + ").";
    EXPECT_EQ(StatusText(form), count) << statuses.join(" | ").toStdString();
    EXPECT_EQ(form->session().imageCount(), 5);

    // Every other image is there, whole; of the bad one not even a part.
    QStringList expected;
    for (int n = 1; n <= 5; ++n)
        if (n != c.badImage) expected << QString::number(n) + ".bmp";
    expected.sort();
    EXPECT_EQ(WorkDirFiles(), expected);

    // The whole first set is shown, the bad image as a placeholder.
    const int shown = std::min<int>(form->Gallery()->setSize(), 5);
    ASSERT_GE(shown, c.badImage) << "the first set must reach the bad image";
    ASSERT_EQ(ImageCaptions(form), SetCaptions(1, shown, 5));
    for (ImageWindow* f : ImageWindows(form)) {
        const bool bad = f->caption() == SetCaptions(c.badImage, c.badImage, 5).front();
        EXPECT_EQ(f->view()->PlaceholderText(),
                  bad ? "Sketch " + QString::number(c.badImage) + " is damaged" : QString());
    }
    EXPECT_TRUE(On(form, "actionViewDatabase"));
    EXPECT_TRUE(MenuOn(form, MenuKind::Tools));
    for (const char* key : {"actionOpenDatabase", "actionViewDatabase", "actionLoadSingleImage", "actionCloseAll"})
        EXPECT_TRUE(ButtonOn(form, key)) << key;
    EXPECT_EQ(QDir::currentPath(), folderBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunFaultTest,
    ::testing::Values(RunFaultCase{"KilledDuringImage2", "[ \"$2\" = 2 ] && kill -KILL $$", 2},
                      RunFaultCase{"KilledDuringImage1", "[ \"$2\" = 1 ] && kill -KILL $$", 1},
                      RunFaultCase{"Image2WritesNoFile", "[ \"$2\" = 2 ] && exit 0", 2},
                      RunFaultCase{"Image3FailsWithACode", "[ \"$2\" = 3 ] && exit 3", 3},
                      RunFaultCase{"RealConverterOnADamagedSketch", "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Images that a killed session left in the work directory: another
// process wrote them, so this one knows neither their number nor their
// database. Taking the directory over at start, and every extraction,
// removes every numbered image; an image that then fails is missing, never
// the old one.
TEST_F(FaultsTest, ImagesLeftByAKilledSessionNeverPassForTheNextDatabase) {
    const QString old = Database(Path("old/diddlebugdb.pdb"), 151);
    ASSERT_TRUE(QDir().mkpath(session().workDir()));
    QFile::setPermissions(session().workDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto otherSessionWrites = [&](const QStringList& numbers) {
        for (const QString& n : numbers) {
            QProcess converter;
            converter.setWorkingDirectory(session().workDir());
            converter.start(QString(SK_BIN_DIR "/bugbmp.exe"), {old, n});
            ASSERT_TRUE(converter.waitForFinished());
            ASSERT_EQ(converter.exitCode(), 0) << n.toStdString();
        }
    };
    otherSessionWrites({"7", "120", "150", "151"});
    QFile(session().workDir() + "/12a.bmp").open(QIODevice::WriteOnly);
    QFile(session().workDir() + "/notes.txt").open(QIODevice::WriteOnly);

    Load();
    EXPECT_EQ(WorkDirFiles(), QStringList({"12a.bmp", "notes.txt"})) << "taken over at start";

    // The other session wrote once more, then was killed.
    otherSessionWrites({"120", "151"});
    const auto sketches = fixtures::PatternSketches(150, 160);
    session().setDatabase(Path("new/diddlebugdb.pdb"));
    QDir().mkpath(Path("new"));
    ASSERT_TRUE(fixtures::WriteFile(session().database().toStdString(),
                                    DatabaseWithDamagedSketch(sketches, 119)));
    form->ExtractDatabase();
    EXPECT_EQ(form->session().imageCount(), 150);
    EXPECT_FALSE(QFile::exists(session().workDir() + "/120.bmp"));
    EXPECT_FALSE(QFile::exists(session().workDir() + "/151.bmp"));
    EXPECT_TRUE(QFile::exists(session().workDir() + "/119.bmp"));
    EXPECT_TRUE(QFile::exists(session().workDir() + "/12a.bmp")) << "not a numbered image";

    EXPECT_EQ(StatusText(form), "149 image(s) extracted from database, 1 damaged (120).");

    // The set that holds image 120 shows it as damaged.
    const int first = (119 / form->Gallery()->setSize()) * form->Gallery()->setSize() + 1;
    form->mdiArea()->closeAllSubWindows();
    form->Gallery()->ShowImageSet(first, first + form->Gallery()->setSize() - 1);
    const QStringList captions = ImageCaptions(form);
    const qsizetype at = captions.indexOf("Image 120/150");
    ASSERT_GE(at, 0) << captions.join(", ").toStdString();
    EXPECT_EQ(ImageWindows(form)[at]->view()->PlaceholderText(), "Sketch 120 is damaged");
    EXPECT_TRUE(ImageWindows(form)[at]->Picture().isNull()) << "never the old picture";
}

// The real converter, killed by the system (SIGKILL, which it cannot
// catch) as it enters a given system call while writing image 2: traced
// with ptrace, so the moment is exact.
enum class KillAt { Never, ImageWrite, Naming };

struct KillCase {
    const char* name;
    KillAt at;
};

void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

bool IsKillPoint(KillAt at, const __ptrace_syscall_info& info) {
    const auto nr = static_cast<long>(info.entry.nr);
    if (at == KillAt::ImageWrite)
        return (nr == SYS_write || nr == SYS_writev || nr == SYS_pwrite64) && info.entry.args[0] > 2;
    if (at == KillAt::Naming) {
        return nr == SYS_link || nr == SYS_linkat || nr == SYS_rename || nr == SYS_renameat
#ifdef SYS_renameat2
               || nr == SYS_renameat2
#endif
            ;
    }
    return false;
}

// Runs `bugbmp.exe db n` in folder; returns whether it was killed at the
// kill point (false when it ran to its end).
bool RunConverterKilledAt(const std::string& folder, const std::string& db, int n, KillAt at,
                          std::string* problem) {
    const std::string converter = SK_BIN_DIR "/bugbmp.exe";
    const std::string number = std::to_string(n);
    const pid_t pid = ::fork();
    if (pid < 0) {
        *problem = "fork failed";
        return false;
    }
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) ::_exit(120);
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(121);
        // A sanitized build's leak check cannot run under ptrace.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execl(converter.c_str(), converter.c_str(), db.c_str(), number.c_str(), nullptr);
        ::_exit(122);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        *problem = "the converter did not stop at its start (ptrace refused?), status " +
                   std::to_string(status);
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pass = 0;  // a signal meant for the converter is passed on
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0) break;
        pass = 0;
        if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {
            *problem = std::string("PTRACE_GET_SYSCALL_INFO: ") + std::strerror(errno);
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && IsKillPoint(at, info)) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status)) {
            }
            return true;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        *problem = "the converter ended with status " + std::to_string(status);
    return false;
}

class KilledConverterTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledConverterTest, LeavesTheWholeImageOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto sketches = fixtures::PatternSketches(3);
    const std::string db = (dir.path() + "/DiddleBugDB.pdb").toStdString();
    ASSERT_TRUE(fixtures::WriteFile(db, fixtures::MakeDiddleBugDB(sketches)));

    std::string problem;
    const bool killed =
        RunConverterKilledAt(dir.path().toStdString(), db, 2, GetParam().at, &problem);
    ASSERT_EQ(problem, "");
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    if (GetParam().at == KillAt::Never) {
        ASSERT_FALSE(killed);
        EXPECT_EQ(left, QStringList({"2.bmp", "DiddleBugDB.pdb"}));
        int w = 0, h = 0;
        std::vector<uint8_t> bits;
        ASSERT_TRUE(fixtures::ReadBmp((dir.path() + "/2.bmp").toStdString(), w, h, bits));
        EXPECT_TRUE(bits == sketches[1].bitmap);
    } else {
        ASSERT_TRUE(killed) << "the converter never reached the kill point";
        EXPECT_EQ(left, QStringList({"DiddleBugDB.pdb"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Points, KilledConverterTest,
                         ::testing::Values(KillCase{"NotKilled", KillAt::Never},
                                           KillCase{"WhileWritingTheImage", KillAt::ImageWrite},
                                           KillCase{"AsItNamesTheImage", KillAt::Naming}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
