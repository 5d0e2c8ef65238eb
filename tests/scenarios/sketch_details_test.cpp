// SPDX-License-Identifier: GPL-3.0-or-later
// Image > Details as a person uses it: Ctrl+I on a picture opens the
// window beside it, a click on another picture makes it show that sketch,
// the right-click menu offers it, and it says so where there is nothing
// to show.
#include "scenarios/scenario_fixture.h"

#include "gallery/details_window.h"

#include <QPlainTextEdit>

namespace {

std::vector<uint8_t> SketchesWithDetails() {
    std::vector<fixtures::Sketch> sketches = fixtures::PatternSketches(3);
    sketches[0].name = "Harbour view";
    sketches[0].category = 2;
    sketches[0].note = "Low tide at six.\nBring the big pad.";
    sketches[0].flags = fixtures::kAlarmSet | fixtures::kLocked;
    sketches[0].alarm = fixtures::PalmSeconds(2004, 3, 1, 8, 30);
    sketches[0].repeat = fixtures::RepeatInfo(fixtures::RepeatWeekly, fixtures::PackDate(2004, 6, 30), 2, 0b0010010);
    sketches[1].name = "Shopping";
    sketches[1].category = 1;
    sketches[1].note = "Bread, cheese";
    sketches[2].name = "";
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Personal", "Business"}, 0b100);
    return fixtures::MakeDiddleBugDB(sketches, false, info);
}

class SketchDetailsScenario : public ScenarioTest {
protected:
    DetailsWindow* Details() const { return form ? form->findChild<DetailsWindow*>() : nullptr; }

    // The text of a row as the window shows it, "" when it has none.
    QString Row(const QString& caption) const {
        DetailsWindow* d = Details();
        if (!d) return QString();
        for (const auto& [shown, text] : d->rows())
            if (shown == caption) return text;
        return QString();
    }

    std::function<bool()> Shows(const QString& title, const QString& name) const {
        return [this, title, name] {
            DetailsWindow* d = Details();
            return d && d->isVisible() && d->windowTitle() == title && Row("Name:") == name;
        };
    }

    std::function<QWidget*()> Picture(int i) const {
        return [this, i]() -> QWidget* { return Images().size() > static_cast<size_t>(i) ? Images()[i]->view() : nullptr; };
    }

    // The picture's window in global coordinates, frame and title included.
    QRect FrameOf(int i) const {
        const QMdiSubWindow* frame = Images()[i];
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }
};

TEST_F(SketchDetailsScenario, CtrlIOpensBesideThePictureAndFollowsTheActiveOne) {
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", SketchesWithDetails());
    Start({db}, db);
    QRect besideOf, shownAt;
    bool modal = true;
    Person p;
    ViewFirstSet(p, 3)
        .Click(Picture(0), "the first picture")
        .WaitUntil("image 1 active", [&] { return form->activeImageWindow() == Images()[0]; })
        .Press(form, Qt::Key_I, Qt::ControlModifier)
        .WaitUntil("the details of image 1", Shows("Details of Image 1/3", "Harbour view"))
        .Do("where it stands", [&] {
            besideOf = FrameOf(0);
            shownAt = Details()->frameGeometry();
            modal = Details()->isModal() || QApplication::activeModalWidget() != nullptr;
        })
        // The window manager gives the main window the focus back with the click.
        .Do("the main window clicked", [&] {
            form->activateWindow();
            QApplication::setActiveWindow(form);
        })
        .Click(Picture(1), "the second picture")
        .WaitUntil("the details of image 2", Shows("Details of Image 2/3", "Shopping"));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_FALSE(modal) << "the pictures stay at hand";
    EXPECT_FALSE(shownAt.intersects(besideOf)) << "beside the picture, not over it";
    EXPECT_EQ(Row("Category:"), "Personal");
    EXPECT_EQ(Details()->noteView()->toPlainText(), "Bread, cheese");
    EXPECT_EQ(form->findChildren<DetailsWindow*>().size(), 1u) << "one window, following";
}

// The right-click menu offers Details; the window tells a picture loaded
// alone and no active window apart from a sketch; Esc closes it.
TEST_F(SketchDetailsScenario, RightClickMenuLoadedPictureAndNoWindow) {
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", SketchesWithDetails());
    Start({db}, db);
    bool offered = false;
    Person p;
    ViewFirstSet(p, 3)
        .Click(Picture(2), "the third picture", false, Qt::RightButton)
        .WaitUntil("the menu", [] { return QApplication::activePopupWidget() != nullptr; })
        .Do("what it offers", [&] {
            offered = QApplication::activePopupWidget()->actions().contains(Action(form, "actionSketchDetails"));
        })
        .PressInMenu(Qt::Key_D)
        .WaitUntil("the details of image 3", Shows("Details of Image 3/3", "(no name)"))
        .Press(form, Qt::Key_F4)
        .ChooseFile(session().workDir() + "/2.bmp")
        .WaitUntil("the picture loaded alone is described", [&] {
            return Details()->windowTitle() == "Details of 2.bmp" &&
                   Details()->message() == "A picture loaded alone has no details: only a database keeps them.";
        })
        .Do("Close All", [&] { Press(form, "actionCloseAll"); })
        .WaitUntil("no window to describe", [&] { return Details()->message() == "No image window is active."; })
        .Do("Esc in the window", [&] {
            Details()->activateWindow();
            QTest::keyClick(Details(), Qt::Key_Escape);
        })
        .WaitUntil("closed", [&] { return !Details()->isVisible(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_TRUE(offered) << "the right-click menu offers Details";
    EXPECT_EQ(Details()->rows(), (QList<std::pair<QString, QString>>())) << "no rows of an earlier sketch";
}

}  // namespace
