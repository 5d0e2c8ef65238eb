// A fresh, loaded main window per test, with the seam scripted, the real
// converter and interpreter, and a work directory of the test's own.
#pragma once
#include "app/globals.h"
#include "pdbwriter/pdb_writer.h"
#include "mainwindow/form1.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QProgressBar>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class Form1Test : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ClearStoredSettings();
        guard = std::make_unique<SeamGuard>(&seam);
        UseBuiltTools(tmp.path());
        ShowForm1();
        form = TheForm1();
        QCoreApplication::processEvents();  // as the event loop would before a command
        ASSERT_TRUE(QFileInfo(WorkDir).isDir());
        QObject::connect(form->StatusBar, &SimpleStatusBar::SimpleTextSet, form,
                         [this](const QString& t) { statuses << t; });
    }

    void TearDown() override {
        DeleteMainWindow(TheForm1());
        guard.reset();
    }

    QString Path(const QString& name) const { return tmp.path() + "/" + name; }

    // Writes a database file into a folder of the test and returns its path.
    QString WriteDatabase(const QString& relPath, const std::vector<uint8_t>& bytes) {
        const QString path = Path(relPath);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(path.toStdString(), bytes));
        return path;
    }

    QStringList WorkDirFiles() const {
        QStringList names = QDir(WorkDir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        return names;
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
        const QString script = dir + "/bugbmp.exe";
        QFile s(script);
        s.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QString text = "#!/bin/sh\n"
                       "if [ $# -lt 2 ]; then cat '" + dir + "/report.txt'; exit 0; fi\n"
                       "case \" " + skip + " \" in *\" $2 \"*) ;; *) cp '" + dir + "/picture.bmp' \"$2.bmp\" ;; esac\n";
        if (vanishAt > 0) text += "if [ \"$2\" = " + QString::number(vanishAt) + " ]; then rm -f \"$0\"; fi\n";
        text += "exit 0\n";
        s.write(text.toUtf8());
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }

    void ExpectFailureState() const { ::ExpectFailureState(form); }

    QTemporaryDir tmp;
    TestSeam seam;
    std::unique_ptr<SeamGuard> guard;
    Form1* form = nullptr;
    QStringList statuses;
};
