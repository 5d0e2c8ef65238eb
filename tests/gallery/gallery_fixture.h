// A fresh, loaded main window per test with the seam scripted, the real
// converter and interpreter, and a work directory of the test's own. A
// database of pattern sketches is extracted through ExtractDatabase, so
// the image windows show what the converter really wrote.
#pragma once
#include "app/globals.h"
#include "pdbwriter/pdb_writer.h"
#include "gallery/frmimage.h"
#include "mainwindow/form1.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/twips.h"
#include "support/image_windows.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QMdiArea>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        locale = QLocale();
        guard = std::make_unique<SeamGuard>(&seam);
        UseBuiltTools(tmp.path());
        ShowForm1();
        form = TheForm1();
        ASSERT_TRUE(QFileInfo(WorkDir).isDir());
    }

    void TearDown() override {
        DeleteMainWindow(TheForm1());
        guard.reset();
        QLocale::setDefault(locale);
    }

    QString Path(const QString& name) const { return tmp.path() + "/" + name; }

    // Sizes the main window so that its inner area is as close to the
    // given twips as whole pixels allow.
    void SetInnerSize(int widthTwips, int heightTwips) {
        const QSize want(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            const QSize have = form->mdiArea()->viewport()->size();
            if (have == want) return;
            form->resize(form->size() + (want - have));
        }
        QApplication::processEvents();
        ASSERT_EQ(form->mdiArea()->viewport()->size(), want) << "inner area";
    }

    // Writes a DiddleBug database of `count` pattern sketches and extracts
    // it the way Database > Open does.
    void Extract(int count) {
        const QString path = Path("db/diddlebugdb.pdb");
        QDir().mkpath(Path("db"));
        ASSERT_TRUE(fixtures::WriteFile(path.toStdString(),
                                        fixtures::MakeDiddleBugDB(fixtures::PatternSketches(count))));
        CurrentDatabase = path;
        form->ExtractDatabase();
        ASSERT_EQ(form->ImageCount, count) << form->StatusText().toStdString();
    }

    std::vector<frmImage*> Images() const { return ImageWindows(form); }
    QStringList Captions() const { return ImageCaptions(form); }

    // Previous and Next as the set state leaves them: toolbar, the main
    // window's Tools items and those of every open image window.
    void ExpectSetState(bool previous, bool next) const {
        EXPECT_EQ(form->ButtonEnabled("ToolsPrevSet"), previous) << "toolbar Previous";
        EXPECT_EQ(form->ButtonEnabled("ToolsNextSet"), next) << "toolbar Next";
        EXPECT_EQ(form->mnuTools->ItemEnabled(21), previous) << "main Previous";
        EXPECT_EQ(form->mnuTools->ItemEnabled(22), next) << "main Next";
        for (frmImage* f : Images()) {
            EXPECT_EQ(f->mnuTools->ItemEnabled(21), previous) << f->Caption().toStdString();
            EXPECT_EQ(f->mnuTools->ItemEnabled(22), next) << f->Caption().toStdString();
        }
    }

    void ExpectImageCommands(bool enabled) const {
        for (const QString& key : kImageCommands)
            EXPECT_EQ(form->ButtonEnabled(key), enabled) << key.toStdString();
    }

    // The pixels of a 1-bit bitmap file, top-down.
    static std::vector<uint8_t> Pixels(const QString& path, int* width = nullptr) {
        int w = 0, h = 0;
        std::vector<uint8_t> bits;
        EXPECT_TRUE(fixtures::ReadBmp(path.toStdString(), w, h, bits)) << path.toStdString();
        if (width) *width = w;
        return bits;
    }

    QTemporaryDir tmp;
    TestSeam seam;
    std::unique_ptr<SeamGuard> guard;
    Form1* form = nullptr;
    QLocale locale;
};
