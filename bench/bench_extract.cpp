// A whole extraction of a 99-sketch database (the listing through the
// command interpreter, then 99 converter runs, then the first set of image
// windows) side by side with 100 starts and waits of /bin/true through the
// same process layer. The main window runs offscreen in this process.
#include "extraction/bugbmp_invocation.h"
#include "platform/process.h"
#include "platform/statusbar.h"
#include "qt_bench_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace {

// Stands in for the processes of an extraction: the listing leaves the
// report a real listing left, a per-image run puts in place the bitmap a
// real run wrote. What remains is the program's own work around the runs.
class NoProcessSeam : public bench::BenchSeam {
public:
    QString report;    // the real report
    QString imageDir;  // the real images
    int64_t StartProcess(const QString& line, int16_t, int* errorNumber, bool) override {
        if (errorNumber) *errorNumber = 0;
        if (line.contains(QLatin1String("skribbon-cmd"))) {
            QFile out(WorkDir + "/~sk_temp.out");
            if (out.open(QIODevice::WriteOnly)) out.write(report.toUtf8());
        } else {
            // A link, not a copy: making a file is the converter's work.
            const QString n = line.section(QLatin1Char(' '), -1);
            const QByteArray from = QFile::encodeName(imageDir + "/" + n + ".bmp");
            const QByteArray to = QFile::encodeName(QDir::currentPath() + "/" + n + ".bmp");
            if (::link(from.constData(), to.constData()) != 0) return 0;
        }
        return 999999;  // no such process: the wait returns at once
    }
};

}  // namespace

// With --own-only, only the program's own work is repeated (no process
// started), long enough to profile it.
int main(int argc, char** argv) {
    const bool ownOnly = argc > 1 && std::string(argv[1]) == "--own-only";
    const std::string root = bench::MakeTempDir("skribbon-bench-extract");
    bench::UsePrivateEnvironment(root);
    // The flag is the benchmark's, not a database for the program to open.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::NameApplication();
    bench::BenchSeam seam;
    setSeam(&seam);
    bench::SetProgramPaths();

    const std::string db = bench::WritePatternDatabase(root);

    ShowForm1();
    Form1* form = TheForm1();
    bench::Settle();

    bool extractOk = true;
    size_t windowsOpened = 0;
    auto extract = [&] {
        // The previous set goes outside the timing: each round starts as
        // an extraction after the first one would, with no windows left.
        form->UnloadChildForms();
        bench::Settle();
        CurrentDatabase = QString::fromStdString(db);
        const auto start = bench::Clock::now();
        form->ExtractDatabase();
        const double ms = bench::MillisSince(start);
        if (form->ImageCount != 99 ||
            form->StatusBar->SimpleText() != "99 image(s) extracted from database." ||
            !seam.messages.empty())
            extractOk = false;
        windowsOpened = form->ChildForms().size();
        return ms;
    };
    bool floorOk = true;
    auto floor = [&] {
        const auto start = bench::Clock::now();
        for (int i = 0; i < 100; ++i) {
            RunAndWait(QStringLiteral("/bin/true"), vbHide);
            if (RunFailed) floorOk = false;
        }
        return bench::MillisSince(start);
    };

    const auto r = bench::Interleave(ownOnly ? 1 : bench::Reps(21), ownOnly ? 0 : 1, extract, floor);
    std::printf("Extraction of a 99-sketch database vs 100 x RunAndWait(/bin/true):\n");
    bench::PrintSides("ExtractDatabase (99 sketches)", "100 x RunAndWait(\"/bin/true\")", r);
    std::printf("  image windows open after ExtractDatabase: %zu (SetSize %d)\n", windowsOpened,
                form->SetSize);
    // Where the time goes: the runs on their own, and the program's own
    // work with no process started.
    double ownMs = 0;
    {
        const QString images = QString::fromStdString(root) + "/images";
        QDir().mkpath(images);
        for (int n = 1; n <= 99; ++n)
            QFile::copy(WorkDir + "/" + QString::number(n) + ".bmp",
                        images + "/" + QString::number(n) + ".bmp");
        TempDatabase = WorkDir + "/DiddleBugDB.pdb";
        QFile::copy(QString::fromStdString(db), TempDatabase);
        WriteListingBatch();
        RunListing();
        NoProcessSeam quiet;
        QFile report(WorkDir + "/~sk_temp.out");
        if (report.open(QIODevice::ReadOnly)) quiet.report = QString::fromUtf8(report.readAll());
        quiet.imageDir = images;

        auto listingRun = [&] {
            WriteListingBatch();
            const auto start = bench::Clock::now();
            RunListing();
            return bench::MillisSince(start);
        };
        auto oneTrue = [&] {
            const auto start = bench::Clock::now();
            RunAndWait(QStringLiteral("/bin/true"), vbHide);
            return bench::MillisSince(start);
        };
        const auto listing = bench::Interleave(ownOnly ? 1 : bench::Reps(40), 3, listingRun, oneTrue);
        auto imageRuns = [&] {
            QDir::setCurrent(WorkDir);
            for (int n = 1; n <= 99; ++n) QFile::remove(WorkDir + "/" + QString::number(n) + ".bmp");
            const auto start = bench::Clock::now();
            for (int n = 1; n <= 99; ++n) RunPerImage(n);
            const double ms = bench::MillisSince(start);
            QDir::setCurrent(QCoreApplication::applicationDirPath());
            return ms;
        };
        auto trueRuns = [&] {
            const auto start = bench::Clock::now();
            for (int n = 1; n <= 99; ++n) RunAndWait(QStringLiteral("/bin/true"), vbHide);
            return bench::MillisSince(start);
        };
        const auto perImage = bench::Interleave(ownOnly ? 1 : bench::Reps(9), 1, imageRuns, trueRuns);
        setSeam(&quiet);
        std::vector<double> own;
        for (int i = 0; i < bench::Reps(ownOnly ? 60 : 15); ++i) {
            form->UnloadChildForms();
            bench::Settle();
            CurrentDatabase = QString::fromStdString(db);
            const auto start = bench::Clock::now();
            form->ExtractDatabase();
            own.push_back(bench::MillisSince(start));
            if (form->ImageCount != 99) extractOk = false;
        }
        setSeam(&seam);
        ownMs = bench::Median(own);
        std::printf("  where the time goes (medians):\n");
        std::printf("    listing run (skribbon-cmd /c batch -> bugbmp.exe DB > report) %8.3f ms, one /bin/true %.3f ms\n",
                    listing.MedianA(), listing.MedianB());
        std::printf("    99 per-image runs through RunAndWait                        %8.3f ms, 99 x /bin/true %.3f ms\n",
                    perImage.MedianA(), perImage.MedianB());
        std::printf("    ExtractDatabase with no process started (own work)           %8.3f ms\n",
                    ownMs);
        for (const QString& m : quiet.messages)
            std::printf("  message box (no-process run): %s\n", qPrintable(m.left(200)));
    }
    for (const QString& m : seam.messages)
        std::printf("  message box: %s\n", qPrintable(m.left(200)));
    if (!extractOk) std::printf("  WARNING: an extraction did not end with 99 images and no message\n");
    if (!floorOk) std::printf("  WARNING: a start of /bin/true failed\n");
    bench::Result("ExtractDatabase 99 / 100 starts of /bin/true", bench::Fixed(r.Ratio()), "<= 1.20",
                  extractOk && floorOk && r.Ratio() <= 1.2);
    bench::Result("ExtractDatabase 99, own work (no process started)", bench::Fixed(ownMs) + " ms",
                  "<= 10 ms", extractOk && ownMs <= 10);

    form->UnloadChildForms();
    delete TheForm1();
    bench::Settle();
    setSeam(nullptr);
    bench::RemoveTree(root);
    return 0;
}
