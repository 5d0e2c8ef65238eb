// SPDX-License-Identifier: GPL-3.0-or-later
// Export All Sketches of 5000 extracted sketches side by side with 5000
// plain PNG writes of the same images by Qt (read the bitmap, save it as
// PNG). The main window runs offscreen in this process.
#include "gallery/image_window.h"
#include "app/command_table.h"
#include "qt_bench_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kSketches = 5000;

// The folder dialog answers with the folder of the round.
class ExportSeam : public bench::BenchSeam {
public:
    QString folder;
    QString ChooseFolder(QWidget*, const QString&, const QString&) override { return folder; }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string root = bench::MakeTempDir("skribbon-bench-export");
    bench::UsePrivateEnvironment(root);
    QApplication app(argc, argv);
    bench::NameApplication();
    ExportSeam seam;
    setSeam(&seam);
    Program program;
    program.showMainWindow(bench::ProgramSession());
    MainWindow* form = program.mainWindow();
    Session& session = form->session();
    bench::Settle();

    // 5000 extracted images, as the converter leaves them: one bitmap,
    // linked under every number (the file system's cache serves both sides).
    QImage sketch(160, 160, QImage::Format_Mono);
    sketch.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) sketch.setPixel(x, y, (x * 7 + y * 3) % 5 == 0);
    const QString first = session.workDir() + "/1.bmp";
    sketch.save(first, "BMP");
    QStringList names;
    for (int n = 2; n <= kSketches; ++n)
        ::link(QFile::encodeName(first).constData(),
               QFile::encodeName(session.workDir() + "/" + QString::number(n) + ".bmp").constData());
    for (int n = 1; n <= kSketches; ++n) names << (n % 10 == 0 ? QString("Star") : "Sketch no. " + QString::number(n));
    session.setImageCount(kSketches);
    session.setSketchNames(names);

    // Every round writes into a new folder, and the folders stay until the
    // end: a file system without a journal (ext4 so) skips the inodes it
    // freed in the last seconds, and files made just after as many were
    // removed cost more by the chance of which side ran after the removal.
    int round = 0;
    bool exportOk = true;
    // Each side also starts with nothing of the other's waiting to be
    // written: the export's one sync at its end would write those too.
    auto fresh = [&] {
        const QString folder = QString::fromStdString(root) + "/out" + QString::number(++round);
        QDir().mkpath(folder);
        ::sync();
        return folder;
    };
    auto exportAll = [&] {
        seam.folder = fresh();
        const auto start = bench::Clock::now();
        form->Gallery()->ExportAllSketches();
        const double ms = bench::MillisSince(start);
        if (QDir(seam.folder).entryList(QDir::Files).size() != kSketches + 2 || !seam.messages.empty())
            exportOk = false;
        return ms;
    };
    auto plainWrites = [&] {
        const QString folder = fresh();
        const auto start = bench::Clock::now();
        for (int n = 1; n <= kSketches; ++n) {
            const QImage image(session.workDir() + "/" + QString::number(n) + ".bmp");
            image.save(folder + "/" + QString::number(n) + ".png", "PNG");
        }
        return bench::MillisSince(start);
    };

    const auto r = bench::Interleave(bench::Reps(5), 1, exportAll, plainWrites);
    std::printf("Export All Sketches of %d sketches vs %d plain PNG writes by Qt:\n", kSketches, kSketches);
    bench::PrintSides("Export All Sketches (5000)", "5000 x QImage(bmp).save(png)", r);
    if (!exportOk) std::printf("  FAILED: the export did not write every sketch\n");
    bench::Result("export of 5000 sketches / 5000 plain PNG writes", bench::Fixed(r.Ratio()), "<= 1.50",
                  exportOk && r.Ratio() <= 1.50);
    bench::RemoveTree(root);
    return exportOk ? 0 : 1;
}
