// SPDX-License-Identifier: GPL-3.0-or-later
// A whole extraction of a 99-sketch database (the listing through the
// command interpreter, then 99 converter runs, then the first set of image
// windows) side by side with 100 starts and waits of /bin/true through the
// same process layer, and with the bare floor: 100 posix_spawn + waitpid
// of /bin/true with nothing around them. The main window runs offscreen in
// this process.
#include "core/cmdline.h"
#include "core/spawn.h"
#include "extraction/bugbmp_invocation.h"
#include "platform/process.h"
#include "platform/statusbar.h"
#include "qt_bench_env.h"

#include <QMdiArea>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <sched.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Stands in for the processes of an extraction: the listing leaves the
// report a real listing left, a per-image run puts in place the bitmap a
// real run wrote. What remains is the program's own work around the runs.
class NoProcessSeam : public bench::BenchSeam {
public:
    QString report;    // the real report
    QString imageDir;  // the real images
    QString workDir;   // where the listing leaves its report
    double standInMs = 0;  // the time of the stand-ins' file work, all runs
    StartError RunProcess(const QString& line, WindowStyle style, const QString& folder) override {
        const auto start = bench::Clock::now();
        const StartError error = StandIn(line, style, folder);
        standInMs += bench::MillisSince(start);
        return error;
    }
    qint64 StartProcess(const QString& line, const QString& folder, StartError* error) override {
        *error = RunProcess(line, WindowStyle::Hidden, folder);
        return *error == StartError::None ? 0 : -1;
    }

private:
    StartError StandIn(const QString& line, WindowStyle, const QString& folder) {
        if (line.contains(QLatin1String("skribbon-cmd"))) {
            QFile out(workDir + "/~sk_temp.out");
            if (out.open(QIODevice::WriteOnly)) out.write(report.toUtf8());
        } else {
            // A link, not a copy: making a file is the converter's work.
            const QString n = line.section(QLatin1Char(' '), -1);
            const QByteArray from = QFile::encodeName(imageDir + "/" + n + ".bmp");
            const QByteArray to = QFile::encodeName(folder + "/" + n + ".bmp");
            if (::link(from.constData(), to.constData()) != 0) return StartError::Refused;
        }
        return StartError::None;
    }
};

// One start and wait of /bin/true with nothing around it: the floor of
// any process start from this process.
bool BareTrue() {
    static const std::vector<std::string> argv = {"/bin/true"};
    int error = 0;
    const pid_t pid = sk::spawn::Start(argv[0], argv, nullptr, &error);
    return pid > 0 && sk::spawn::Wait(pid) == 0;
}

// The time of n bare starts in a row; ok turns false when one fails.
double BareRuns(int n, bool& ok) {
    const auto start = bench::Clock::now();
    for (int i = 0; i < n; ++i)
        if (!BareTrue()) ok = false;
    return bench::MillisSince(start);
}

// Sides timed in turn, reps times, the order rotating each round so that
// drift and noise of the machine hit all of them alike.
std::vector<std::vector<double>> InterleaveSides(int reps, int warmup,
                                                 const std::vector<std::function<double()>>& sides) {
    const size_t count = sides.size();
    for (int i = 0; i < warmup; ++i)
        for (const auto& side : sides) side();
    std::vector<std::vector<double>> times(count);
    for (int i = 0; i < reps; ++i)
        for (size_t k = 0; k < count; ++k) {
            const size_t side = (static_cast<size_t>(i) + k) % count;
            times[side].push_back(sides[side]());
        }
    return times;
}

// n runs of program (with args and the run's number), `jobs` at once, in
// folder, with nothing around them: each started with posix_spawn, watched
// by its process descriptor and reaped by its own pid. The milliseconds
// they took, or -1 when one could not start.
double RunsSideBySide(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, int n, int jobs) {
    const std::string here = QDir::currentPath().toStdString();
    if (::chdir(folder.c_str()) != 0) return -1;
    const auto start = bench::Clock::now();
    std::vector<sk::spawn::Child> running;
    bool ok = true;
    for (int next = 1, ended = 0; ended < n;) {
        while (ok && next <= n && static_cast<int>(running.size()) < jobs) {
            std::vector<std::string> argv = {program};
            argv.insert(argv.end(), args.begin(), args.end());
            argv.push_back(std::to_string(next++));
            int error = 0;
            const pid_t pid = sk::spawn::Start(program, argv, nullptr, &error);
            if (pid <= 0) ok = false;
            else running.push_back(sk::spawn::Watch(pid));
        }
        if (running.empty()) break;
        int code = 0;
        const int i = sk::spawn::WaitForAny(running, -1, &code);
        if (i < 0) continue;
        running.erase(running.begin() + i);
        ++ended;
    }
    const double ms = bench::MillisSince(start);
    if (::chdir(here.c_str()) != 0) return -1;
    return ok ? ms : -1;
}

// 3000 sketches, their runs side by side, against as many bare starts and
// waits of /bin/true one after another, in turns. With extractOnly, only
// the extraction is repeated, long enough to profile it.
void Parallel3000(MainWindow* form, const bench::BenchSeam& seam, const std::string& root, bool extractOnly) {
    const std::string bigDb = root + "/palm3000/DiddleBugDB.pdb";
    QDir().mkpath(QString::fromStdString(root + "/palm3000"));
    std::vector<fixtures::Sketch> sketches;
    for (int i = 1; i <= 3000; ++i) {
        auto bitmap = fixtures::BlankBitmap();
        fixtures::SetPixel(bitmap, 160, i % 160, (i / 160) % 160);
        sketches.push_back({"Sketch " + std::to_string(i), bitmap, "", false});
    }
    fixtures::WriteFile(bigDb, fixtures::MakeDiddleBugDB(sketches));
    bool bigOk = true;
    // The processor time of this thread in each: what the program does
    // around the runs, which cannot go side by side.
    std::vector<double> ownCpu;
    auto extract3000 = [&] {
        form->mdiArea()->closeAllSubWindows();
        bench::Settle();
        form->session().setDatabase(QString::fromStdString(bigDb));
        const double cpuStart = bench::ThreadCpuMs();
        const auto start = bench::Clock::now();
        form->ExtractDatabase();
        const double ms = bench::MillisSince(start);
        ownCpu.push_back(bench::ThreadCpuMs() - cpuStart);
        if (form->session().imageCount() != 3000 || !seam.messages.empty()) bigOk = false;
        return ms;
    };
    if (extractOnly) {
        std::vector<double> times;
        for (int i = 0; i < bench::Reps(10); ++i) times.push_back(extract3000());
        std::printf("ExtractDatabase (3000 sketches, J %d): median %.3f ms, this thread's processor time %.3f ms%s\n",
                    ParallelJobs(), bench::Median(times), bench::Median(ownCpu),
                    bigOk ? "" : " (WARNING: not 3000 images and no message)");
        return;
    }
    bool bareOk = true;
    auto bare3000 = [&] { return BareRuns(3000, bareOk); };
    // The floor of the design: the same 3000 converter runs, J at once,
    // started and waited for by a loop that does nothing else.
    const std::string bareFolder = root + "/bare3000";
    QDir().mkpath(QString::fromStdString(bareFolder));
    bool loopOk = true;
    auto converterLoop3000 = [&] {
        for (int n = 1; n <= 3000; ++n) ::unlink((bareFolder + "/" + std::to_string(n) + ".bmp").c_str());
        const double ms = RunsSideBySide(form->session().converter().toStdString(), {bigDb}, bareFolder, 3000,
                                         ParallelJobs());
        if (ms < 0 || !bench::FileExists(bareFolder + "/3000.bmp")) loopOk = false;
        return ms;
    };
    // The machine's own bound: as many starts of a program that does
    // nothing at all (linked statically, as the converter is), J at once.
    const std::string empty = QCoreApplication::applicationDirPath().toStdString() + "/bench-empty-program";
    bool emptyOk = true;
    auto emptyLoop3000 = [&] {
        const double ms = RunsSideBySide(empty, {}, bareFolder, 3000, ParallelJobs());
        if (ms < 0) emptyOk = false;
        return ms;
    };
    const auto times = InterleaveSides(bench::Reps(5), 1, {extract3000, bare3000, converterLoop3000, emptyLoop3000});
    const bench::SideBySide big{times[0], times[1]};
    const bench::SideBySide floor{times[2], times[1]};
    const bench::SideBySide bound{times[3], times[1]};
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int usable = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    std::printf("Extraction of 3000 sketches, runs side by side, vs 3000 x posix_spawn + waitpid of /bin/true:\n");
    std::printf("  J (runs side by side) %d, CPUs this process may use %d\n", ParallelJobs(), usable);
    bench::PrintSides("ExtractDatabase (3000 sketches)", "3000 x spawn + waitpid (/bin/true)", big);
    std::printf("  processor time of the program's thread in ExtractDatabase (3000): median %.3f ms\n",
                bench::Median(ownCpu));
    std::printf("  the 3000 converter runs alone, J at once, from a bare loop: median %.3f ms, "
                "ratio %.3f to the bare floor%s\n",
                floor.MedianA(), floor.Ratio(), loopOk ? "" : " (WARNING: a run failed)");
    std::printf("  3000 starts of a program that does nothing, J at once, from a bare loop: median %.3f ms, "
                "ratio %.3f to the bare floor%s\n",
                bound.MedianA(), bound.Ratio(), emptyOk ? "" : " (WARNING: a start failed)");
    if (!bigOk) std::printf("  WARNING: an extraction of 3000 did not end with 3000 images and no message\n");
    bench::Result("parallel extraction of 3000 / 3000 bare spawn + waitpid of /bin/true",
                  bench::Fixed(big.Ratio()), "<= 0.20", bigOk && bareOk && big.Ratio() <= 0.2);
    // The best the design can reach on this machine: the runs alone, and
    // starts that run nothing.
    if (loopOk && bareOk)
        bench::Figure("bound: 3000 converter runs, J at once / 3000 bare spawn + waitpid",
                      bench::Fixed(floor.Ratio()));
    if (emptyOk && bareOk)
        bench::Figure("bound: 3000 starts of an empty program, J at once / 3000 bare spawns",
                      bench::Fixed(bound.Ratio()));
}

}  // namespace

// With --own-only, only the program's own work is repeated (no process
// started), long enough to profile it; with --3000-only, only the
// extraction of 3000 sketches.
int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool ownOnly = mode == "--own-only";
    const std::string root = bench::MakeTempDir("skribbon-bench-extract");
    bench::UsePrivateEnvironment(root);
    // The flag is the benchmark's, not a database for the program to open.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::NameApplication();
    bench::BenchSeam seam;
    setSeam(&seam);

    const std::string db = bench::WritePatternDatabase(root);

    Program program;
    program.showMainWindow(bench::ProgramSession());
    MainWindow* form = program.mainWindow();
    Session& session = form->session();
    bench::Settle();
    if (mode == "--3000-only") {
        Parallel3000(form, seam, root, true);
        form->mdiArea()->closeAllSubWindows();
        delete program.mainWindow();
        setSeam(nullptr);
        bench::RemoveTree(root);
        return 0;
    }

    bool extractOk = true;
    size_t windowsOpened = 0;
    auto extract = [&] {
        // The previous set goes outside the timing: each round starts as
        // an extraction after the first one would, with no windows left.
        form->mdiArea()->closeAllSubWindows();
        bench::Settle();
        session.setDatabase(QString::fromStdString(db));
        const auto start = bench::Clock::now();
        form->ExtractDatabase();
        const double ms = bench::MillisSince(start);
        if (session.imageCount() != 99 ||
            form->statusText() != "99 image(s) extracted from database." ||
            !seam.messages.empty())
            extractOk = false;
        windowsOpened = form->Gallery()->imageWindows().size();
        return ms;
    };
    bool floorOk = true;
    auto floor = [&] {
        const auto start = bench::Clock::now();
        for (int i = 0; i < 100; ++i) {
            if (!RunAndWait(session, QStringLiteral("/bin/true"), WindowStyle::Hidden)) floorOk = false;
        }
        return bench::MillisSince(start);
    };

    bool bareOk = true;
    auto bareFloor = [&] { return BareRuns(100, bareOk); };

    const auto times = InterleaveSides(ownOnly ? 1 : bench::Reps(21), ownOnly ? 0 : 1, {extract, floor, bareFloor});
    bench::SideBySide r{times[0], times[1]};
    bench::SideBySide bare{times[0], times[2]};
    std::printf("Extraction of a 99-sketch database vs 100 x RunAndWait(/bin/true):\n");
    bench::PrintSides("ExtractDatabase (99 sketches)", "100 x RunAndWait(\"/bin/true\")", r);
    std::printf("The same extractions vs 100 x posix_spawn + waitpid of /bin/true (bare floor):\n");
    bench::PrintSides("ExtractDatabase (99 sketches)", "100 x spawn + waitpid (/bin/true)", bare);
    std::printf("  RunAndWait over the bare floor: %.3f ms a run\n",
                (r.MedianB() - bare.MedianB()) / 100);
    std::printf("  image windows open after ExtractDatabase: %zu (SetSize %d)\n", windowsOpened,
                form->Gallery()->setSize());
    // Where the time goes: the runs on their own, and the program's own
    // work with no process started.
    double ownMs = 0;
    {
        const QString images = QString::fromStdString(root) + "/images";
        QDir().mkpath(images);
        for (int n = 1; n <= 99; ++n)
            QFile::copy(session.workDir() + "/" + QString::number(n) + ".bmp",
                        images + "/" + QString::number(n) + ".bmp");
        session.setWorkCopy(session.workDir() + "/DiddleBugDB.pdb");
        QFile::copy(QString::fromStdString(db), session.workCopy());
        WriteListingBatch(session);
        RunListing(session);
        NoProcessSeam quiet;
        quiet.workDir = session.workDir();
        QFile report(session.workDir() + "/~sk_temp.out");
        if (report.open(QIODevice::ReadOnly)) quiet.report = QString::fromUtf8(report.readAll());
        quiet.imageDir = images;

        auto listingRun = [&] {
            WriteListingBatch(session);
            const auto start = bench::Clock::now();
            RunListing(session);
            return bench::MillisSince(start);
        };
        auto oneTrue = [&] {
            const auto start = bench::Clock::now();
            RunAndWait(session, QStringLiteral("/bin/true"), WindowStyle::Hidden);
            return bench::MillisSince(start);
        };
        const auto listing = bench::Interleave(ownOnly ? 1 : bench::Reps(40), 3, listingRun, oneTrue);
        auto imageRuns = [&] {
            for (int n = 1; n <= 99; ++n) QFile::remove(session.workDir() + "/" + QString::number(n) + ".bmp");
            const auto start = bench::Clock::now();
            for (int n = 1; n <= 99; ++n) RunPerImage(session, n);
            return bench::MillisSince(start);
        };
        auto trueRuns = [&] {
            const auto start = bench::Clock::now();
            for (int n = 1; n <= 99; ++n) RunAndWait(session, QStringLiteral("/bin/true"), WindowStyle::Hidden);
            return bench::MillisSince(start);
        };
        const auto perImage = bench::Interleave(ownOnly ? 1 : bench::Reps(9), 1, imageRuns, trueRuns);
        // The command-line search alone, as every start makes it.
        auto search = [&] {
            const std::string exeDir = seam.ExecutableDir().toStdString();
            const std::string line = PerImageCommandLine(session, 99).toStdString();
            sk::cmdline::Resolved resolved;
            const auto start = bench::Clock::now();
            for (int i = 0; i < 100; ++i) sk::cmdline::ResolveCommandLine(line, exeDir, resolved);
            return bench::MillisSince(start) / 100;
        };
        std::vector<double> searches;
        for (int i = 0; i < bench::Reps(15); ++i) searches.push_back(search());
        setSeam(&quiet);
        std::vector<double> own, ownCpu, standIn;
        for (int i = 0; i < bench::Reps(ownOnly ? 60 : 15); ++i) {
            form->mdiArea()->closeAllSubWindows();
            bench::Settle();
            session.setDatabase(QString::fromStdString(db));
            quiet.standInMs = 0;
            const double cpuStart = bench::ThreadCpuMs();
            const auto start = bench::Clock::now();
            form->ExtractDatabase();
            own.push_back(bench::MillisSince(start));
            ownCpu.push_back(bench::ThreadCpuMs() - cpuStart);
            standIn.push_back(quiet.standInMs);
            if (session.imageCount() != 99) extractOk = false;
        }
        setSeam(&seam);
        ownMs = bench::Median(own);
        std::printf("  where the time goes (medians):\n");
        std::printf("    listing run (skribbon-cmd /c batch -> bugbmp.exe DB > report) %8.3f ms, one /bin/true %.3f ms\n",
                    listing.MedianA(), listing.MedianB());
        std::printf("    99 per-image runs through RunAndWait                        %8.3f ms, 99 x /bin/true %.3f ms\n",
                    perImage.MedianA(), perImage.MedianB());
        std::printf("    ExtractDatabase with no process started (own work)           %8.3f ms, "
                    "of it the program's thread on a processor %.3f ms\n",
                    ownMs, bench::Median(ownCpu));
        std::printf("      of it the stand-ins for the processes (the report, 99 pictures linked) %.3f ms\n",
                    bench::Median(standIn));
        std::printf("    command-line search of a per-image line (one start)          %8.3f ms\n",
                    bench::Median(searches));
        for (const QString& m : quiet.messages)
            std::printf("  message box (no-process run): %s\n", qPrintable(m.left(200)));
    }
    for (const QString& m : seam.messages)
        std::printf("  message box: %s\n", qPrintable(m.left(200)));
    if (!extractOk) std::printf("  WARNING: an extraction did not end with 99 images and no message\n");
    if (!floorOk || !bareOk) std::printf("  WARNING: a start of /bin/true failed\n");
    bench::Result("ExtractDatabase 99 / 100 starts of /bin/true", bench::Fixed(r.Ratio()), "<= 1.20",
                  extractOk && floorOk && r.Ratio() <= 1.2);
    bench::Result("ExtractDatabase 99 / 100 bare spawn + waitpid of /bin/true", bench::Fixed(bare.Ratio()),
                  "<= 0.50", extractOk && bareOk && bare.Ratio() <= 0.5);
    bench::Result("ExtractDatabase 99, own work (no process started)", bench::Fixed(ownMs) + " ms",
                  "<= 10 ms", extractOk && ownMs <= 10);

    if (!ownOnly) Parallel3000(form, seam, root, false);

    form->mdiArea()->closeAllSubWindows();
    delete program.mainWindow();
    bench::Settle();
    setSeam(nullptr);
    bench::RemoveTree(root);
    return 0;
}
