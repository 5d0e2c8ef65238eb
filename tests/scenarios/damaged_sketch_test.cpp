// SPDX-License-Identifier: GPL-3.0-or-later
// A database with damaged sketches, and Cascade, as a person meets them:
// real keys and clicks on the real window.
#include "scenarios/scenario_fixture.h"
#include "support/shown_text.h"

#include <QMdiSubWindow>

namespace {

const QStringList kPictureButtons = {"actionViewImage",   "actionOpenImage",     "actionPrintImage",
                                     "actionSaveImageAs", "actionZoomIn", "actionZoomOut"};

// Sketches whose picture data ends short, their names intact: the
// converter lists them and refuses to write them.
std::vector<uint8_t> DatabaseWithDamagedSketches(int count, const QList<int>& damaged) {
    const auto sketches = fixtures::PatternSketches(count);
    std::vector<std::vector<uint8_t>> records;
    for (int n = 1; n <= count; ++n) {
        auto record = fixtures::MakeDiddleBugRecord(sketches[n - 1]);
        if (damaged.contains(n)) {
            // The runs cut after the first one; the name and note follow.
            const size_t length = size_t(record[8]) << 8 | record[9];
            record.erase(record.begin() + 26 + 82, record.begin() + 26 + static_cast<long>(length));
            fixtures::PutU16(record, 8, 82);
        }
        records.push_back(record);
    }
    return fixtures::MakePdb("DiddleBugDB", "DIDB", records);
}

class DamagedSketchScenario : public ScenarioTest {
protected:
    ImageWindow* Window(const QString& caption) const {
        for (ImageWindow* f : Images())
            if (f->caption() == caption) return f;
        return nullptr;
    }

    // A click on a window's title bar, as a person brings it to the front.
    Person& ClickTitle(Person& p, const QString& caption) {
        return p.Do("click on the title of " + caption, [this, caption] {
            ImageWindow* f = Window(caption);
            if (!f) return;
            // Halfway between the window's top and its picture.
            const int title = f->view()->mapTo(f, QPoint()).y() / 2;
            QTest::mouseClick(f, Qt::LeftButton, Qt::NoModifier,
                              QPoint(f->width() / 2, title));
        });
    }

    std::function<bool()> IsActive(const QString& caption) const {
        return [this, caption] { return form->activeImageWindow() && form->activeImageWindow()->caption() == caption; };
    }

    bool PictureButtons(bool enabled) const { return ButtonsEnabled(kPictureButtons, enabled); }
};

TEST_F(DamagedSketchScenario, APlaceholderStandsInForTheSketchAndEverySetShows) {
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", DatabaseWithDamagedSketches(20, {4, 14}));
    Start({db}, db);
    auto set = [this](int first, int last) { return SetIsShown(first, last, 20); };
    QString statusAfterView;
    QPointer<ImageWindow> fourth;
    Person p;
    ViewFirstSet(p, 20)
        .Do("the count", [&] { statusAfterView = StatusText(form); })
        .Do("find image 4", [&] { fourth = Window("Image 4/20"); })
        // The active window (image 6) has a picture: its buttons are on.
        .WaitUntil("picture buttons on", [&] { return PictureButtons(true); });
    ClickTitle(p, "Image 4/20")
        .WaitUntil("image 4 active", IsActive("Image 4/20"))
        .WaitUntil("picture buttons off", [&] { return PictureButtons(false); })
        // Open by its key, by a double-click and by the toolbar: nothing.
        .Press(form, Qt::Key_F3)
        .Click([&]() -> QWidget* { return fourth ? fourth->view() : nullptr; }, "the placeholder", true)
        .Click(ToolbarButton(form, "actionOpenImage"), "Open Image")
        .Press(form, Qt::Key_Plus, Qt::ControlModifier)
        // The popup menu offers nothing to do with the picture.
        .Click([&]() -> QWidget* { return fourth ? fourth->view() : nullptr; }, "the placeholder", false,
               Qt::RightButton)
        .PressInMenu(Qt::Key_Escape);
    ClickTitle(p, "Image 2/20")
        .WaitUntil("image 2 active", IsActive("Image 2/20"))
        .WaitUntil("picture buttons on again", [&] { return PictureButtons(true); })
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 7 to 12", set(7, 12))
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 13 to 18, 14 damaged", set(13, 18))
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 19 and 20", set(19, 20))
        .Press(form, Qt::Key_PageUp)
        .WaitUntil("images 13 to 18 again", set(13, 18));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    EXPECT_EQ(statusAfterView, "18 image(s) extracted from database, 2 damaged (4, 14).");
    EXPECT_TRUE(seam.messages.empty()) << seam.messages[0].prompt.toStdString();
    EXPECT_TRUE(seam.shellCalls.empty()) << "the placeholder opened something";
    ASSERT_TRUE(fourth.isNull()) << "closed with its set";

    // The set shows as any other; the placeholder is in its cell.
    ExpectSetShown(13, 18, 20);
    EXPECT_TRUE(ButtonOn(form, "actionPreviousSet"));
    EXPECT_TRUE(ButtonOn(form, "actionNextSet"));
    ImageWindow* damaged = Window("Image 14/20");
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->view()->PlaceholderText(), "Sketch 14 is damaged");
    EXPECT_EQ(ShownToolTip(damaged->view()), "Sketch 14");
    EXPECT_EQ(Twips(damaged).left(), 2550);
    EXPECT_EQ(Twips(damaged).top(), 0);
    for (ImageWindow* f : Images()) {
        if (f == damaged) continue;
        EXPECT_FALSE(f->Picture().isNull()) << f->caption().toStdString();
        EXPECT_TRUE(On(f, "actionOpenImage")) << f->caption().toStdString();
    }
    for (const char* item : {"actionViewImage", "actionOpenImage", "actionPrintImage", "actionSaveImageAs",
                             "actionCopyImage", "actionZoomIn", "actionZoomOut"})
        EXPECT_FALSE(On(damaged, item)) << item;
    EXPECT_TRUE(On(damaged, "actionLoadSingleImage")) << "Load Single Image";
    EXPECT_TRUE(On(damaged, "actionSketchDetails")) << "Details: the record is there";
    EXPECT_TRUE(On(damaged, "actionCloseAll")) << "Close All";
}

// Cascade from the toolbar and from the Window menu keeps every window's
// size, a zoomed one's too, and shows the front window whole.
TEST_F(ScenarioTest, CascadeKeepsEachWindowsSize) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    std::vector<QSize> sizes;
    auto noteSizes = [&] {
        sizes.clear();
        for (ImageWindow* f : Images()) sizes.push_back(f->size());
    };
    auto cascaded = [&] {
        const std::vector<ImageWindow*> windows = Images();
        for (size_t i = 1; i < windows.size(); ++i)
            if (Twips(windows[i]).top() <= Twips(windows[i - 1]).top() || Twips(windows[i]).left() <= Twips(windows[i - 1]).left())
                return false;
        return windows.size() == 6;
    };
    std::vector<QString> problems;
    auto check = [&](const QString& way) {
        return [&, way] {
            const std::vector<ImageWindow*> windows = Images();
            for (size_t i = 0; i < windows.size() && i < sizes.size(); ++i)
                if (windows[i]->size() != sizes[i])
                    problems.push_back(way + ": the size of " + windows[i]->caption());
            QMdiSubWindow* front = form->mdiArea()->subWindowList(QMdiArea::StackingOrder).back();
            if (!form->activeImageWindow() || front != form->activeImageWindow())
                problems.push_back(way + ": the active window is not in front");
            if (!form->mdiArea()->viewport()->rect().contains(front->geometry()))
                problems.push_back(way + ": the front window is not whole");
        };
    };
    Person p;
    ViewFirstSet(p, 8)
        .Press(form, Qt::Key_Plus, Qt::ControlModifier)  // image 6 a step larger
        .WaitUntil("image 6 zoomed", [&] { return Images().back()->view()->Stretch(); })
        .Do("note the sizes", noteSizes)
        .Click(ToolbarButton(form, "actionCascade"), "Cascade Windows")
        .WaitUntil("cascaded from the toolbar", cascaded)
        .Do("check", check("toolbar"))
        // A fresh set in its grid, then the Window menu.
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 7 and 8", SetIsShown(7, 8, 8))
        .Press(form, Qt::Key_PageUp)
        .WaitUntil("images 1 to 6", SetIsShown(1, 6, 8))
        .Do("note the sizes", noteSizes)
        .Press(form, Qt::Key_W, Qt::AltModifier)
        .PressInMenu(Qt::Key_C)
        .WaitUntil("cascaded from the menu", cascaded)
        .Do("check", check("Window menu"));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_EQ(problems, std::vector<QString>{});
    EXPECT_GT(sizes.front().height(), 150) << "a window, not a title bar";
}

}  // namespace
