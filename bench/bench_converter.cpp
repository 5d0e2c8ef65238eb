// SPDX-License-Identifier: GPL-3.0-or-later
// The converter started as a process, side by side with /bin/true started
// the same way: one per-image run, the listing of the 99-sketch database
// and, for information, that of a 5000-sketch one, reports going to a file;
// and the details the viewer reads in process against per-image runs.
#include "bench_util.h"
#include "pdbwriter/pdb_writer.h"
#include "core/spawn.h"
#include "bugbmp/details.h"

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
    bench::Figure("listing of 5000 sketches / start of /bin/true",
                  listingOk ? bench::Fixed(list.Ratio()) : "failed");

    // 4. What the viewer reads in process: the details of 3000 sketches
    // (names, notes, alarms, repeats, categories), side by side with 30
    // per-image converter runs; below 1 is below one start per 100 sketches.
    const std::string detailsDb = root + "/details/DiddleBugDB.pdb";
    std::filesystem::create_directories(root + "/details");
    auto kept = fixtures::PatternSketches(3000);
    for (size_t i = 0; i < kept.size(); ++i) {
        kept[i].note = "A note of some length, as people write them,\nabout sketch " + std::to_string(i + 1);
        kept[i].category = static_cast<int>(i % 16);
        kept[i].flags = fixtures::kAlarmSet;
        kept[i].alarm = fixtures::PalmSeconds(2004, 3, 1, 8, 30) + static_cast<uint32_t>(i) * 3600;
        kept[i].repeat = fixtures::RepeatInfo(fixtures::RepeatWeekly, fixtures::PackDate(2004, 6, 30), 2, 0b0010010);
    }
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Harbours", "Hills"});
    fixtures::WriteFile(detailsDb, fixtures::MakeDiddleBugDB(kept, false, info));
    bool detailsOk = true;
    auto details = [&] {
        const auto start = bench::Clock::now();
        bugbmp::DatabaseDetails read;
        std::string reason;
        if (!bugbmp::ReadDetailsFile(detailsDb, read, reason) || read.sketches.size() != 3000 ||
            read.sketches.back().note.empty())
            detailsOk = false;
        return bench::MillisSince(start);
    };
    auto thirtyRuns = [&] {
        double ms = 0;
        for (int i = 0; i < 30; ++i) ms += perImage();
        return ms;
    };
    const auto detailsRead = bench::Interleave(bench::Reps(40), 3, details, thirtyRuns);
    std::printf("Details of 3000 sketches read in process vs 30 per-image runs (bugbmp.exe DB N):\n");
    bench::PrintSides("ReadDetailsFile", "30 x bugbmp.exe DB N", detailsRead);
    if (!detailsOk || !imagesOk) std::printf("  WARNING: the details or a per-image run failed\n");
    bench::Result("details of 3000 sketches / 30 converter starts", bench::Fixed(detailsRead.Ratio()), "< 1.00",
                  detailsOk && imagesOk && detailsRead.Ratio() < 1.0);

    if (chdir("/") != 0) return 2;
    bench::RemoveTree(root);
    return 0;
}
