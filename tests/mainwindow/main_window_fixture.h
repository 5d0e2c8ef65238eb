// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh, loaded main window per test, with the seam scripted, the real
// converter and interpreter, and a work directory of the test's own; for
// the extraction, a converter that stands in for BugBMP with a report of
// the test's choosing.
#pragma once
#include "support/main_window_test.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

// Everything a command might change, to see that it changed nothing: the
// caption, the status, the shared paths, every command's state and every
// menu caption (the recent list among them).
struct Snapshot {
    QString caption, status, current, temp;
    std::vector<bool> flags;
    QStringList captions;

    static Snapshot Of(MainWindow* f) {
        Snapshot s{f->windowTitle(), StatusText(f), f->session().database(), f->session().workCopy(), {}, {}};
        for (const QString& name : ToolbarNames(f->toolBar())) s.flags.push_back(ButtonOn(f, name));
        for (const QMenu* m : f->findChildren<QMenu*>()) {
            s.flags.push_back(m->menuAction()->isVisible());
            s.flags.push_back(m->menuAction()->isEnabled());
            for (const QAction* a : m->actions()) {
                s.flags.push_back(a->isEnabled());
                s.flags.push_back(a->isVisible());
                s.captions << a->text();
            }
        }
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

class MainWindowFixture : public MainWindowTest {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        Load();
        ASSERT_TRUE(QFileInfo(session().workDir()).isDir());
    }

    // A stand-in converter: prints `report` for the listing; for image N it
    // writes a small N.bmp unless N is listed in `skip`, and after image
    // `vanishAt` it removes itself so the next run cannot start.
    QString WriteStandIn(const QString& report, const QString& skip = "", int vanishAt = 0) {
        const QString dir = Path("standin");
        QDir().mkpath(dir);
        QFile(dir + "/report.txt").remove();
        QFile r(dir + "/report.txt");
        r.open(QIODevice::WriteOnly);
        r.write(report.toUtf8());
        r.close();
        QImage picture(16, 16, QImage::Format_Mono);
        picture.fill(1);
        picture.save(dir + "/picture.bmp", "BMP");
        QString text = "#!/bin/sh\n"
                       "if [ $# -lt 2 ]; then cat '" + dir + "/report.txt'; exit 0; fi\n"
                       "case \" " + skip + " \" in *\" $2 \"*) ;; *) cp '" + dir + "/picture.bmp' \"$2.bmp\" ;; esac\n";
        if (vanishAt > 0) text += "if [ \"$2\" = " + QString::number(vanishAt) + " ]; then rm -f \"$0\"; fi\n";
        text += "exit 0\n";
        return WriteConverter(text.toUtf8());
    }
};
