// SPDX-License-Identifier: GPL-3.0-or-later
// Memory while paging: a 99-sketch database is extracted and its sets are
// paged through, forward, back and forward again. After every set the
// resident size must be back within 2 MiB of what it was after the first
// set, and the peak must stay under 100 MiB. Then a burst: 60 presses of
// Next in 1.5 s, as a held key sends them, from the first set; it must
// settle within a few set changes of its last press and leave no more
// memory behind than one set. With --large the main window fills the
// screen and the command line is "/5", so a set holds dozens of image
// windows instead of a handful.
#include "platform/statusbar.h"
#include "qt_bench_env.h"

#include "gallery/image_window.h"
#include "app/command_table.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmapCache>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr double kMiB = 1024.0;

struct Sample {
    int pass;
    int lastShown;
    long rssKiB;
    int widgets;
    long heapKiB;  // malloc'd and not freed: tells a leak from a fragmented heap
};

long HeapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Counts the image windows that open in the main window's inner area.
class OpenedWindows : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded) return QObject::eventFilter(watched, event);
        // A window comes again when its flags change; it counts once.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (qobject_cast<QMdiSubWindow*>(child) && !child->property("benchCounted").toBool()) {
            child->setProperty("benchCounted", true);
            ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Next, as its key does it: the shared action.
void PressNext(MainWindow* form) { form->action(Command::NextSet)->trigger(); }

struct BurstResult {
    double lastPressMs = 0;  // from the first press
    double settledMs = 0;    // from the first press until the set it adds up to is open
    int windowsOpened = 0;
    int lastShown = 0;
};

// Presses Next `presses` times, one every intervalMs by the clock: those
// due while a set opens are pressed together once it is open, as the key
// events a window system holds meanwhile. Runs until the set they add up
// to is open and nothing is pending.
BurstResult Burst(MainWindow* form, int presses, double intervalMs, int wantLastShown) {
    OpenedWindows opened;
    form->mdiArea()->viewport()->installEventFilter(&opened);
    BurstResult r;
    QElapsedTimer clock;
    QEventLoop loop;
    QTimer tick;
    int sent = 0;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        const int due = std::min(presses, 1 + static_cast<int>(now / intervalMs));
        for (; sent < due; ++sent) PressNext(form);
        if (sent == presses && r.lastPressMs == 0) r.lastPressMs = now;
        if (sent == presses && form->Gallery()->lastShown() == wantLastShown && form->Gallery()->pendingSet() == 0) {
            r.settledMs = now;
            loop.quit();
        }
        if (now > 600000) loop.quit();  // never settles: reported as such
    });
    clock.start();
    tick.start(1);
    loop.exec();
    form->mdiArea()->viewport()->removeEventFilter(&opened);
    r.windowsOpened = opened.count;
    r.lastShown = form->Gallery()->lastShown();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const bool large = argc > 1 && std::string(argv[1]) == "--large";
    const std::string root = bench::MakeTempDir("skribbon-bench-paging");
    bench::UsePrivateEnvironment(root);
    // The flag is the benchmark's, not a database for the program to open.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::NameApplication();
    bench::BenchSeam seam;
    if (large) seam.commandLine = "/5";
    setSeam(&seam);

    const std::string db = bench::WritePatternDatabase(root);

    Program program;
    program.showMainWindow(bench::ProgramSession());
    MainWindow* form = program.mainWindow();
    Session& session = form->session();
    if (large) form->showMaximized();
    bench::Settle();
    const bench::Memory beforeExtraction = bench::ReadMemory();

    session.setDatabase(QString::fromStdString(db));
    form->ExtractDatabase();
    if (session.imageCount() != 99 || form->Gallery()->imageWindows().empty()) {
        std::printf("extraction failed: %d images, status \"%s\"\n", session.imageCount(),
                    qPrintable(form->statusText()));
        return 2;
    }
    const int sets = (session.imageCount() + form->Gallery()->setSize() - 1) / form->Gallery()->setSize();
    std::printf("Paging through %d sets of %d images (grid %g x %g), 99 images\n", sets,
                form->Gallery()->setSize(), form->Gallery()->columns(), form->Gallery()->rows());

    bench::Settle();
    std::vector<Sample> samples;
    auto sample = [&](int pass) {
        bench::Settle();
        const bench::Memory m = bench::ReadMemory();
        samples.push_back({pass, form->Gallery()->lastShown(), m.rssKiB,
                           static_cast<int>(QApplication::allWidgets().size()), HeapInUseKiB()});
    };
    sample(0);
    const long baseKiB = samples.front().rssKiB;

    // Forward to the last set, back to the first, and so on: three passes,
    // more when there are few sets, so that every set opens several times.
    auto page = [&](int pass, bool next) {
        for (int i = 1; i < sets; ++i) {
            if (next) form->nextSet();
            else form->previousSet();
            sample(pass);
        }
    };
    const int passes = std::max(3, 60 / std::max(1, sets - 1) | 1);
    for (int pass = 1; pass <= passes; ++pass)
        page(pass, pass % 2 != 0);

    long maxKiB = baseKiB, minKiB = baseKiB;
    for (const Sample& s : samples) {
        maxKiB = std::max(maxKiB, s.rssKiB);
        minKiB = std::min(minKiB, s.rssKiB);
    }
    const bench::Memory end = bench::ReadMemory();
    // How much of what stayed is Qt's pixmap cache (style pieces, icons):
    // bounded by its limit, not held per set.
    QPixmapCache::clear();
    bench::Settle();
    const long afterCacheKiB = bench::ReadMemory().rssKiB;
    std::printf("  resident before extraction %.1f MiB, after the first set %.1f MiB\n",
                beforeExtraction.rssKiB / kMiB, baseKiB / kMiB);
    std::printf("  after each set (pass: last image shown -> resident MiB/heap in use MiB/widgets):\n");
    // The first passes and the last; the ones between say the same.
    int lastPass = -1;
    for (const Sample& s : samples) {
        if (s.pass > 3 && s.pass < passes) {
            if (lastPass == 3) std::printf("\n   ...");
            lastPass = s.pass;
            continue;
        }
        if (s.pass != lastPass) std::printf("%s   pass %d:", lastPass < 0 ? "" : "\n", s.pass);
        lastPass = s.pass;
        std::printf(" %d->%.1f/%.1f/%d", s.lastShown, s.rssKiB / kMiB, s.heapKiB / kMiB, s.widgets);
    }
    std::printf("\n");
    // The last set at the end of the first pass and of the last one:
    // anything held per set shows here.
    long endPass1 = 0, endLast = 0;
    for (const Sample& s : samples) {
        if (s.pass == 1) endPass1 = s.rssKiB;
        if (s.pass == passes) endLast = s.rssKiB;
    }
    const double growthMiB = (maxKiB - baseKiB) / kMiB;
    const double peakMiB = end.peakKiB / kMiB;
    std::printf("  largest rise over the first set %.2f MiB, lowest %.2f MiB; last set, pass %d - pass 1: %.2f MiB\n",
                growthMiB, (minKiB - baseKiB) / kMiB, passes, (endLast - endPass1) / kMiB);
    std::printf("  peak resident (VmHWM) %.1f MiB; at the end %.1f MiB, %.1f MiB once the pixmap cache (limit %d KiB) is emptied\n",
                peakMiB, end.rssKiB / kMiB, afterCacheKiB / kMiB, QPixmapCache::cacheLimit());
    // A rise with the heap in use flat is freed memory the allocator keeps
    // in pieces, not windows that stay.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  main heap: %.1f MiB from the system, %.1f MiB in use, %.1f MiB free in %zu pieces\n",
                heap.arena / (kMiB * 1024), heap.uordblks / (kMiB * 1024),
                heap.fordblks / (kMiB * 1024), static_cast<size_t>(heap.ordblks));
    for (const QString& m : seam.messages)
        std::printf("  message box: %s\n", qPrintable(m.left(200)));

    // The burst, from the first set of a database with sets enough for
    // every press.
    const int presses = 60;
    const int burstImages = (presses + 1) * form->Gallery()->setSize();
    const std::string burstDb = root + "/palm-burst/DiddleBugDB.pdb";
    std::filesystem::create_directories(root + "/palm-burst");
    fixtures::WriteFile(burstDb,
                        fixtures::MakeDiddleBugDB(fixtures::PatternSketches(burstImages)));
    session.setDatabase(QString::fromStdString(burstDb));
    form->ExtractDatabase();
    if (session.imageCount() != burstImages) {
        std::printf("extraction failed: %d images, status \"%s\"\n", session.imageCount(),
                    qPrintable(form->statusText()));
        return 2;
    }
    const int burstSets = (burstImages + form->Gallery()->setSize() - 1) / form->Gallery()->setSize();
    bench::Settle();
    // One set change, forward and back, for the scale of the settling time.
    std::vector<double> oneSet;
    for (int i = 0; i < 6; ++i) {
        const bench::Clock::time_point start = bench::Clock::now();
        if (i % 2) form->previousSet();
        else form->nextSet();
        QCoreApplication::processEvents();
        oneSet.push_back(bench::MillisSince(start));
        bench::Settle();
    }
    const double setChangeMs = bench::Median(oneSet);
    const long beforeBurstKiB = bench::ReadMemory().rssKiB;
    const int wantLastShown = std::min(1 + presses, burstSets) * form->Gallery()->setSize();
    const BurstResult burst = Burst(form, presses, 25.0, wantLastShown);
    bench::Settle();
    const long afterBurstKiB = bench::ReadMemory().rssKiB;
    const double settleAfterLastMs = burst.settledMs - burst.lastPressMs;
    const double settleInSetChanges = setChangeMs > 0 ? settleAfterLastMs / setChangeMs : 0;
    const double burstRiseMiB = (afterBurstKiB - beforeBurstKiB) / kMiB;
    const int setsOpened = burst.windowsOpened / std::max<int>(1, form->Gallery()->setSize());
    std::printf("  burst: %d presses of Next in %.0f ms from set 1 of %d (%d images);"
                " one set change %.1f ms\n",
                presses, burst.lastPressMs, burstSets, burstImages, setChangeMs);
    std::printf("    settled %.0f ms after the first press, %.1f ms (%.2f set changes) after"
                " the last; last image shown %d (wanted %d)\n",
                burst.settledMs, settleAfterLastMs, settleInSetChanges, burst.lastShown,
                wantLastShown);
    std::printf("    %d image windows opened (about %d sets; one set a press would be %d);"
                " resident %.1f MiB before, %.1f MiB after (%+.2f MiB), %d widgets\n",
                burst.windowsOpened, setsOpened, std::min(presses, burstSets - 1),
                beforeBurstKiB / kMiB, afterBurstKiB / kMiB, burstRiseMiB,
                static_cast<int>(QApplication::allWidgets().size()));

    const std::string which = " (" + std::to_string(form->Gallery()->setSize()) + " per set)";
    bench::Result("paging: resident rise over first set" + which, bench::Fixed(growthMiB) + " MiB",
                  "<= 2.00 MiB", growthMiB <= 2.0);
    bench::Result("paging: peak resident (VmHWM)" + which, bench::Fixed(peakMiB, 1) + " MiB",
                  "< 100 MiB", peakMiB < 100.0);
    bench::Result("paging: burst settles after last press, in set changes" + which,
                  bench::Fixed(settleInSetChanges), "<= 3.00",
                  burst.lastShown == wantLastShown && settleInSetChanges <= 3.0);
    bench::Result("paging: resident rise after a burst of " + std::to_string(presses) + which,
                  bench::Fixed(burstRiseMiB) + " MiB", "<= 2.00 MiB", burstRiseMiB <= 2.0);

    form->mdiArea()->closeAllSubWindows();
    delete program.mainWindow();
    bench::Settle();
    setSeam(nullptr);
    bench::RemoveTree(root);
    return 0;
}
