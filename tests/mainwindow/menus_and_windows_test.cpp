// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus and image windows: the one menu bar whose menus
// follow the active image window, the shared actions' keys and states, the
// window list, the arrangements and the image window's fixed border.
#include "mainwindow/main_window_fixture.h"

#include "platform/settings.h"
#include "platform/window_arrangements.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace {

// A plain window of the area, an image window's size, shown; it may
// refuse to close.
class PlainWindow : public QMdiSubWindow {
public:
    PlainWindow(QMdiArea* area, const QString& title) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWidget(new QWidget);
        setWindowTitle(title);
        area->addSubWindow(this);
        resize(ImageWindow::LoadedSize());
        show();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (refuse) event->ignore();
        else QMdiSubWindow::closeEvent(event);
    }

public:
    bool refuse = false;
};

const QStringList kMainMenus = {"&Database", "&Tools", "&Window", "&Help"};
const QStringList kImageMenus = {"&Database", "&Image", "&Tools", "&Window", "&Help"};

}  // namespace

using MenusAndWindowsTest = MainWindowFixture;

// Two images in windows of their own, the second active.
class ImageWindowsTest : public MenusAndWindowsTest {
public:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenusAndWindowsTest::SetUp());
        seam.dialogAnswers = {Database("palm/diddlebugdb.pdb", 2)};
        Press(form, "actionOpenDatabase");
        ASSERT_EQ(Images().size(), 2u);
        seam.dialogs.clear();
    }
};

TEST_F(ImageWindowsTest, TheActiveImageWindowsMenusShowInTheOneBar) {
    QMenuBar* bar = form->menuBar();
    const QList<QMenu*> menus = form->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    ImageWindow* a = Images()[0];
    ImageWindow* b = Images()[1];
    EXPECT_EQ(MenusInBar(form), kImageMenus);
    auto* loaded = new ImageWindow(*form->Gallery());
    MakeActive(a);
    EXPECT_EQ(MenusInBar(form), kImageMenus) << "a loaded, hidden window does not change the bar";
    loaded->close();

    // Closing: the next window's menus, then the main window's.
    ASSERT_TRUE(a->close());
    EXPECT_EQ(MenusInBar(form), kImageMenus);
    EXPECT_EQ(form->activeImageWindow(), b);
    ASSERT_TRUE(b->close());
    EXPECT_EQ(MenusInBar(form), kMainMenus);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MenusInBar(form), kMainMenus);
    EXPECT_EQ(form->findChildren<QMenu*>(Qt::FindDirectChildrenOnly), menus) << "the same menus throughout";
    for (QAction* a : bar->actions())
        EXPECT_TRUE(a->isVisible()) << "a hidden menu leaves the bar: " << a->text().toStdString();
}

// A key runs its command once, on the window the bar shows.
TEST_F(ImageWindowsTest, KeysRunTheCommandsOfTheBar) {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(seam.dialogs.size(), 1u) << "one Open";
    QTest::keyClick(form, Qt::Key_F2);
    ASSERT_EQ(seam.shellCalls.size(), 1u) << "the active window's View";

    form->mdiArea()->closeAllSubWindows();
    QTest::keyClick(form, Qt::Key_F2);
    EXPECT_EQ(seam.shellCalls.size(), 1u) << "no image window: no View";
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(seam.dialogs.size(), 2u) << "the main window's Open answers as before";
}

// A command that is off runs neither by its action, its key nor its button.
TEST_F(MenusAndWindowsTest, CommandsThatAreOffDoNotRun) {
    struct Case {
        const char* name;
        const char* action;
        QKeySequence key;
    };
    const std::vector<Case> cases = {
        {"nothing extracted to export", "actionExportAllSketches", QKeySequence("Ctrl+Shift+S")},
        {"nothing to view", "actionViewDatabase", QKeySequence("Ctrl+V")},
        {"no image window", "actionViewImage", QKeySequence("F2")},
        {"no set to page to", "actionNextSet", QKeySequence("F8")},
        {"an empty recent slot", "actionOpenRecent2", QKeySequence()},
    };
    form->activateWindow();
    QApplication::setActiveWindow(form);
    const Snapshot before = Snapshot::Of(form);
    for (const Case& c : cases) {
        QAction* a = Action(form, c.action);
        EXPECT_FALSE(a->isEnabled()) << c.name;
        a->trigger();
        if (!c.key.isEmpty()) QTest::keySequence(form, c.key);
        if (QWidget* button = form->toolBar()->widgetForAction(a)) QTest::mouseClick(button, Qt::LeftButton);
        RunPostedCommands();
        EXPECT_TRUE(seam.dialogs.empty() && seam.messages.empty() && seam.shellCalls.empty()) << c.name;
        EXPECT_TRUE(Snapshot::Of(form) == before) << c.name;
    }
}

TEST_F(MenusAndWindowsTest, OnlyTheFirstAmpersandOfACaptionIsTheAccessKey) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"/palm/diddledb.pdb", "&1 /palm/diddledb.pdb"},
        {"/palm/R&D/a & b/diddledb.pdb", "&1 /palm/R&&D/a && b/diddledb.pdb"},
        {"&", "&1 &&"},
    };
    for (const auto& [path, shown] : cases) {
        Settings().setText("RecDiddleBase_01", path);
        form->LoadRecentList();
        EXPECT_EQ(Caption(form, RecentAction(1)), "&1 " + path);
        EXPECT_EQ(Action(form, RecentAction(1))->text(), shown);
    }
    EXPECT_EQ(Action(form, "actionLastSet")->text(), "L&ast Images");
}

TEST_F(ImageWindowsTest, WindowListNamesTheOpenWindowsAndChecksTheActiveOne) {
    EXPECT_EQ(WindowListCaptions(form), QStringList({"&1 Image 1/2", "&2 Image 2/2"}));
    const QList<QAction*> entries = form->windowList()->actions();
    ASSERT_EQ(entries.size(), 3);  // the line above the list, then one a window
    EXPECT_TRUE(entries[0]->isSeparator());
    EXPECT_FALSE(entries[1]->isChecked());
    EXPECT_TRUE(entries[2]->isChecked());
    // Below the items.
    QMenu* window = MenuOf(Images()[1], MenuKind::Window);
    EXPECT_EQ(window->actions().indexOf(entries[0]), window->actions().size() - 3);

    // Choosing an entry makes its window the active one.
    entries[1]->trigger();
    EXPECT_EQ(form->activeImageWindow(), Images()[0]);
    Images()[1]->close();
    EXPECT_EQ(WindowListCaptions(form), QStringList({"&1 Image 1/2"}));
}

// The picture commands are the active window's: off for a damaged sketch,
// on again for a window with a picture.
TEST_F(ImageWindowsTest, PictureCommandsFollowTheActiveWindow) {
    ImageWindow* damaged = Images()[0];
    damaged->ShowDamagedSketch(1);
    for (const char* name : {"actionViewImage", "actionZoomIn", "actionCopyImage"}) {
        EXPECT_FALSE(On(damaged, name)) << name;
        if (QString(name) != "actionCopyImage") {
            EXPECT_FALSE(ButtonOn(form, name)) << name;
        }
        EXPECT_TRUE(On(Images()[1], name)) << name;
    }
    EXPECT_TRUE(On(damaged, "actionCascade")) << "the window commands stay";
}

TEST_F(ImageWindowsTest, AWindowIsNeverDeletedUnderItsOwnCommand) {
    // A window that refuses to close stays; a closed one goes later.
    auto* c = new PlainWindow(form->mdiArea(), "C");
    QPointer<QMdiSubWindow> subA = Images()[0], subC = c;
    c->refuse = true;
    ASSERT_TRUE(Images()[0]->close());
    ASSERT_FALSE(c->close());
    ASSERT_FALSE(subA.isNull()) << "Qt deletes a closed window only later";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subA.isNull());
    EXPECT_FALSE(subC.isNull()) << "a window that refused to close stays";
    c->refuse = false;
    c->close();

    // While the window's own dialog is open, a later start hands over a
    // database and Next is pressed: neither closes the window under its
    // command; the database opens once the command has returned.
    const QString other = Database("other/diddlebugdb.pdb", 3);
    ImageWindow* b = Images()[0];
    QPointer<QMdiSubWindow> subB = b;
    bool aliveInItsCommand = false;
    seam.onDialog = [&](const TestSeam::Dialog&) {
        program.takeHandOver(other);
        form->nextSet();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveInItsCommand = !subB.isNull() && session().database() != other;
    };
    Press(b, "actionLoadSingleImage");  // the dialog, cancelled
    seam.onDialog = nullptr;
    EXPECT_TRUE(aliveInItsCommand);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session().database() == other && Images().size() == 3; }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subB.isNull());
}

TEST_F(MenusAndWindowsTest, ArrangementsOfTheChildren) {
    std::vector<PlainWindow*> kids;
    for (const char* name : {"A", "B", "C"}) kids.push_back(new PlainWindow(form->mdiArea(), name));
    const QSize space = form->mdiArea()->viewport()->size();

    TileSideBySide(form->mdiArea());  // side by side, full height
    int x = 0;
    for (PlainWindow* k : kids) {
        EXPECT_EQ(k->x(), x);
        EXPECT_EQ(k->y(), 0);
        EXPECT_EQ(k->height(), space.height());
        x += k->width();
    }
    EXPECT_EQ(x, space.width());

    kids[0]->showMinimized();
    kids[2]->showMinimized();
    kids[0]->move(40, 10);
    ArrangeIcons(form->mdiArea());
    QMdiSubWindow* s0 = kids[0];
    QMdiSubWindow* s2 = kids[2];
    EXPECT_EQ(s0->geometry().bottom(), space.height() - 1);
    EXPECT_EQ(s0->x(), 0);
    EXPECT_EQ(s2->x(), s0->width());
    EXPECT_EQ(s2->y(), s0->y());
}

// Cascade keeps every window's size: one title bar further down and right
// each, the active one in front. A window that would reach past the area
// starts the cascade again at the top left, so each that fits lies whole
// in the area; one larger than the area stays at the top left.
TEST_F(MenusAndWindowsTest, CascadeKeepsEachSizeAndTheFrontWindowWhole) {
    SetInnerSize(7700, 5700);
    std::vector<PlainWindow*> kids;
    for (int i = 0; i < 12; ++i) {
        kids.push_back(new PlainWindow(form->mdiArea(), QString::number(i)));
        kids.back()->move(0, 0);
    }
    kids[3]->resize(227, 253);
    kids[7]->resize(1333, 1333);  // larger than the area
    form->mdiArea()->setActiveSubWindow(kids[5]);
    std::vector<QSize> sizes;
    for (PlainWindow* k : kids) sizes.push_back(k->size());

    CascadeKeepingSizes(form->mdiArea());

    const QRect area = form->mdiArea()->viewport()->rect();
    std::vector<QMdiSubWindow*> order;  // as cascaded: the active one last
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->size(), sizes[i]) << i;
        if (i != 5) order.push_back(kids[i]);
    }
    order.push_back(kids[5]);
    int restarts = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        QMdiSubWindow* s = order[i];
        if (s == kids[7]) {
            EXPECT_EQ(s->pos(), QPoint(0, 0));
        } else {
            EXPECT_TRUE(area.contains(s->geometry())) << s->windowTitle().toStdString();
        }
        if (i == 0 || s->pos() == QPoint(0, 0)) {
            ++restarts;
            continue;
        }
        const QPoint step = s->pos() - order[i - 1]->pos();
        EXPECT_GT(step.x(), 0) << s->windowTitle().toStdString();
        EXPECT_EQ(step.x(), step.y());
        EXPECT_EQ(step.y(), s->widget()->y()) << "one title bar";
    }
    EXPECT_GE(restarts, 2) << "twelve windows do not fit in one cascade here";
    EXPECT_EQ(form->mdiArea()->currentSubWindow(), kids[5]);
    EXPECT_EQ(form->mdiArea()->subWindowList(QMdiArea::StackingOrder),
              QList<QMdiSubWindow*>(order.begin(), order.end()));
}

TEST_F(MenusAndWindowsTest, AnImageWindowHasAFixedBorderWithoutMaximizeButton) {
    auto* s = new ImageWindow(*form->Gallery());
    s->showInArea();
    EXPECT_FALSE(s->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(s->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Dragging the right edge does not change the size.
    const QSize before = s->size();
    const QPoint edge(s->width() - 2, s->height() / 2);
    auto send = [s](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, s->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    };
    send(QEvent::MouseMove, edge, Qt::NoButton);
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(s->size(), before);
}
