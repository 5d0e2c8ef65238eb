// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh, loaded main window per test with the seam scripted, the real
// converter and interpreter, and a work directory of the test's own. A
// database of pattern sketches is extracted through ExtractDatabase, so
// the image windows show what the converter really wrote.
#pragma once
#include "support/main_window_test.h"

#include <QFileInfo>

#include <vector>

class GalleryTest : public MainWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        Load();
        ASSERT_TRUE(QFileInfo(session().workDir()).isDir());
    }

    // Writes a DiddleBug database of `count` pattern sketches and extracts
    // it the way Database > Open does.
    void Extract(int count) {
        session().setDatabase(Database("db/diddlebugdb.pdb", count));
        form->ExtractDatabase();
        ASSERT_EQ(form->session().imageCount(), count) << StatusText(form).toStdString();
    }

    // Previous and Next as the set state leaves them: toolbar and menus.
    void ExpectSetState(bool previous, bool next) const {
        EXPECT_EQ(ButtonOn(form, "actionPreviousSet"), previous) << "toolbar Previous";
        EXPECT_EQ(ButtonOn(form, "actionNextSet"), next) << "toolbar Next";
        EXPECT_EQ(On(form, "actionPreviousSet"), previous) << "main Previous";
        EXPECT_EQ(On(form, "actionNextSet"), next) << "main Next";
        // The image windows' Tools menu holds the same two.
        const QList<QAction*> imageTools = form->findChild<QMenu*>("menuImageTools")->actions();
        EXPECT_TRUE(imageTools.contains(Action(form, "actionPreviousSet")));
        EXPECT_TRUE(imageTools.contains(Action(form, "actionNextSet")));
    }

    // The pixels of a 1-bit bitmap file, top-down.
    static std::vector<uint8_t> Pixels(const QString& path, int* width = nullptr) {
        int w = 0, h = 0;
        std::vector<uint8_t> bits;
        EXPECT_TRUE(fixtures::ReadBmp(path.toStdString(), w, h, bits)) << path.toStdString();
        if (width) *width = w;
        return bits;
    }
};
