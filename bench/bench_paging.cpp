// Memory while paging: a 99-sketch database is extracted and its sets are
// paged through, forward, back and forward again. After every set the
// resident size must be back within 2 MiB of what it was after the first
// set, and the peak must stay under 100 MiB.
#include "fixtures/pdb_writer.h"
#include "qt_bench_env.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kMiB = 1024.0;

struct Sample {
    int pass;
    int lastShown;
    long rssKiB;
    int widgets;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string root = bench::MakeTempDir("skribbon-bench-paging");
    bench::UsePrivateEnvironment(root);
    QApplication app(argc, argv);
    bench::NameApplication();
    bench::BenchSeam seam;
    setSeam(&seam);
    bench::SetProgramPaths();

    const std::string db = root + "/palm/DiddleBugDB.pdb";
    std::filesystem::create_directories(root + "/palm");
    fixtures::WriteFile(db, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(99)));

    ShowForm1();
    Form1* form = TheForm1();
    bench::Settle();
    const bench::Memory beforeExtraction = bench::ReadMemory();

    CurrentDatabase = QString::fromStdString(db);
    form->ExtractDatabase();
    const bool galleryWired = !form->ChildForms().empty();
    if (!galleryWired) {
        // The extraction does not open the first set yet: open it as it will.
        form->ComputeSetLayout();
        form->ShowImageSet(1, form->SetSize);
    }
    if (form->ImageCount != 99 || form->ChildForms().empty()) {
        std::printf("extraction failed: %d images, status \"%s\"\n", form->ImageCount,
                    qPrintable(form->StatusText()));
        return 2;
    }
    const int sets = (form->ImageCount + form->SetSize - 1) / form->SetSize;
    std::printf("Paging through %d sets of %d images (grid %g x %g), 99 images%s\n", sets,
                form->SetSize, form->Columns, form->Rows,
                galleryWired ? "" : " (first set opened by the benchmark)");

    bench::Settle();
    std::vector<Sample> samples;
    auto sample = [&](int pass) {
        bench::Settle();
        const bench::Memory m = bench::ReadMemory();
        samples.push_back({pass, form->LastShown, m.rssKiB,
                           static_cast<int>(QApplication::allWidgets().size())});
    };
    sample(0);
    const long baseKiB = samples.front().rssKiB;

    // Forward to the last set, back to the first, forward again.
    auto page = [&](int pass, int16_t index) {
        for (int i = 1; i < sets; ++i) {
            form->mnuToolsItem_Click(index);
            sample(pass);
        }
    };
    page(1, 22);
    page(2, 21);
    page(3, 22);

    long maxKiB = baseKiB, minKiB = baseKiB;
    for (const Sample& s : samples) {
        maxKiB = std::max(maxKiB, s.rssKiB);
        minKiB = std::min(minKiB, s.rssKiB);
    }
    const bench::Memory end = bench::ReadMemory();
    std::printf("  resident before extraction %.1f MiB, after the first set %.1f MiB\n",
                beforeExtraction.rssKiB / kMiB, baseKiB / kMiB);
    std::printf("  after each set (pass: last image shown -> resident MiB, widgets):\n");
    int lastPass = -1;
    for (const Sample& s : samples) {
        if (s.pass != lastPass) std::printf("%s   pass %d:", lastPass < 0 ? "" : "\n", s.pass);
        lastPass = s.pass;
        std::printf(" %d->%.1f/%d", s.lastShown, s.rssKiB / kMiB, s.widgets);
    }
    std::printf("\n");
    // The same set at the end of pass 1 and pass 3: anything held per set shows here.
    long endPass1 = 0, endPass3 = 0;
    for (const Sample& s : samples) {
        if (s.pass == 1) endPass1 = s.rssKiB;
        if (s.pass == 3) endPass3 = s.rssKiB;
    }
    const double growthMiB = (maxKiB - baseKiB) / kMiB;
    const double peakMiB = end.peakKiB / kMiB;
    std::printf("  largest rise over the first set %.2f MiB, lowest %.2f MiB; last set pass 3 - pass 1: %.2f MiB\n",
                growthMiB, (minKiB - baseKiB) / kMiB, (endPass3 - endPass1) / kMiB);
    std::printf("  peak resident (VmHWM) %.1f MiB\n", peakMiB);
    for (const QString& m : seam.messages)
        std::printf("  message box: %s\n", qPrintable(m.left(200)));

    bench::Result("paging: resident rise over first set", bench::Fixed(growthMiB) + " MiB",
                  "<= 2.00 MiB", growthMiB <= 2.0);
    bench::Result("paging: peak resident (VmHWM)", bench::Fixed(peakMiB, 1) + " MiB", "< 100 MiB",
                  peakMiB < 100.0);

    form->UnloadChildForms();
    delete TheForm1();
    bench::Settle();
    setSeam(nullptr);
    bench::RemoveTree(root);
    return 0;
}
