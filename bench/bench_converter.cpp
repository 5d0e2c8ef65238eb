// The converter started as a process, side by side with /bin/true started
// the same way: one per-image run, the listing of the 99-sketch database
// and, for information, that of a 5000-sketch one, reports going to a file.
#include "bench_util.h"
#include "pdbwriter/pdb_writer.h"
#include "core/spawn.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Starts argv[0] and waits for it; the time from start to reaped.
double RunOnce(const std::vector<std::string>& argv, const sk::spawn::Redirect* redirect,
               int* exitCode = nullptr) {
    const auto start = bench::Clock::now();
    int error = 0;
    const pid_t pid = sk::spawn::Start(argv[0], argv, redirect, &error);
    if (pid <= 0) {
        std::fprintf(stderr, "cannot start %s (errno %d)\n", argv[0].c_str(), error);
        std::exit(2);
    }
    const int code = sk::spawn::Wait(pid);
    const double ms = bench::MillisSince(start);
    if (exitCode) *exitCode = code;
    return ms;
}

// A figure shown in the summary without a target to meet.
void Informational(const std::string& figure, const std::string& measured) {
    std::printf("RESULT|%s|%s|-|INFO\n", figure.c_str(), measured.c_str());
    std::fflush(stdout);
}

}  // namespace

// Optional argument: another converter to measure in place of the one
// beside this program.
int main(int argc, char** argv) {
    const std::string bin = sk::spawn::ExecutableDir();
    const std::string bugbmp = argc > 1 ? argv[1] : bin + "/bugbmp.exe";
    const std::string truePath = "/bin/true";
    if (!bench::FileExists(bugbmp)) {
        std::fprintf(stderr, "no converter at %s\n", bugbmp.c_str());
        return 2;
    }

    const std::string root = bench::MakeTempDir("skribbon-bench-converter");
    const std::string smallDb = root + "/small/DiddleBugDB.pdb";
    const std::string bigDb = root + "/big/DiddleBugDB.pdb";
    const std::string out = root + "/out";
    std::filesystem::create_directories(root + "/small");
    std::filesystem::create_directories(root + "/big");
    std::filesystem::create_directories(out);
    fixtures::WriteFile(smallDb, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(99)));
    fixtures::WriteFile(bigDb, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(5000)));
    // The converter writes N.bmp into its current folder, as in an extraction.
    if (chdir(out.c_str()) != 0) return 2;

    std::printf("Converter start-up (%s)\n", bugbmp.c_str());

    // 1. One per-image run, the image number going round 1..99.
    int n = 0;
    bool imagesOk = true;
    auto perImage = [&] {
        n = n % 99 + 1;
        // As in an extraction, the image does not exist yet.
        unlink((out + "/" + std::to_string(n) + ".bmp").c_str());
        int code = 0;
        const double ms = RunOnce({bugbmp, smallDb, std::to_string(n)}, nullptr, &code);
        if (code != 0 || !bench::FileExists(out + "/" + std::to_string(n) + ".bmp")) imagesOk = false;
        return ms;
    };
    auto trueRun = [&] { return RunOnce({truePath}, nullptr); };
    const auto image = bench::Interleave(bench::Reps(400), 20, perImage, trueRun);
    std::printf("Per-image run, bugbmp.exe DB N (99-sketch database) vs /bin/true:\n");
    bench::PrintSides("bugbmp.exe DB N", "/bin/true", image);
    if (!imagesOk) std::printf("  WARNING: a per-image run failed or wrote no bitmap\n");
    bench::Result("per-image converter run / start of /bin/true", bench::Fixed(image.Ratio()),
                  "<= 1.30", imagesOk && image.Ratio() <= 1.3);

    // 2. The listing of the 99 sketches Skribbon opens, report into a
    // file; /bin/true gets the same redirection.
    sk::spawn::Redirect toReport;
    toReport.output = root + "/report.out";
    sk::spawn::Redirect toNothing;
    toNothing.output = root + "/true.out";
    auto trueToFile = [&] { return RunOnce({truePath}, &toNothing); };
    bool smallOk = true;
    auto smallListing = [&] {
        int code = 0;
        const double ms = RunOnce({bugbmp, smallDb}, &toReport, &code);
        if (code != 0) smallOk = false;
        return ms;
    };
    const auto small = bench::Interleave(bench::Reps(400), 20, smallListing, trueToFile);
    const std::string smallReport = bench::ReadText(toReport.output);
    if (smallReport.find("Total: 99 bitmap(s).") == std::string::npos) smallOk = false;
    std::printf("Listing, bugbmp.exe DB > file (99-sketch database, %zu-byte report) vs /bin/true > file:\n",
                smallReport.size());
    bench::PrintSides("bugbmp.exe DB > file", "/bin/true > file", small);
    if (!smallOk) std::printf("  WARNING: the listing failed or has no total line of 99\n");
    bench::Result("listing of 99 sketches / start of /bin/true", bench::Fixed(small.Ratio()),
                  "<= 1.50", smallOk && small.Ratio() <= 1.5);

    // 3. The listing of 5000 sketches, the same way: no target, a figure
    // to follow.
    bool listingOk = true;
    auto listing = [&] {
        int code = 0;
        const double ms = RunOnce({bugbmp, bigDb}, &toReport, &code);
        if (code != 0) listingOk = false;
        return ms;
    };
    const auto list = bench::Interleave(bench::Reps(150), 5, listing, trueToFile);
    const std::string report = bench::ReadText(toReport.output);
    if (report.find("Total: 5000 bitmap(s).") == std::string::npos) listingOk = false;
    std::printf("Listing, bugbmp.exe DB > file (5000-sketch database, %zu-byte report) vs /bin/true > file:\n",
                report.size());
    bench::PrintSides("bugbmp.exe DB > file", "/bin/true > file", list);
    if (!listingOk) std::printf("  WARNING: the listing failed or has no total line of 5000\n");
    Informational("listing of 5000 sketches / start of /bin/true",
                  listingOk ? bench::Fixed(list.Ratio()) : "failed");

    if (chdir("/") != 0) return 2;
    bench::RemoveTree(root);
    return 0;
}
