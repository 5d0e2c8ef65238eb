// SPDX-License-Identifier: GPL-3.0-or-later
// The window half of the platform layer as the main window uses it: the
// one menu bar shared with the child forms, shortcuts, menu and item
// states, the window list, arrangements and child placement in twips.
#include "mainwindow/main_window_fixture.h"

#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace {

// The items of MenuChild's Database menu.
namespace ChildItem {
// No item is given the number None, so choosing it tries an item the menu does not know.
constexpr int Open = 1, Line = 2, Hidden = 3, None = 99;
}

// A child form with a Database menu of its own, as the image window has.
class MenuChild : public MdiChildForm {
public:
    explicit MenuChild(MdiFrame* frame, const QString& caption) : MdiChildForm(frame) {
        SetCaption(caption);
        mnuData = AddMenu("mnuData", "&Database");
        mnuData->AddItem(ChildItem::Open, "&Open", QKeySequence(Qt::CTRL | Qt::Key_O));
        mnuData->AddItem(ChildItem::Line, "-");
        mnuData->AddItem(ChildItem::Hidden, "&Hidden");
        // Click gets the number of the chosen item. Recording each one lets a test check which
        // items ran, how often and in what order.
        mnuData->Click = [this](int i) { chosen.push_back(i); };
        mnuWindow = AddMenu("mnuWindow", "&Window");
        mnuWindow->AddItem(WindowItem::Cascade, "&Cascade");
        // The list comes from the MDI area, so every child's Window menu names all the open
        // children and not just its own.
        mnuWindow->SetWindowList(frame->mdiArea());
        SetOuterSize(2550, 2835);
    }
    // The call is counted before the answer is given, so a refused unload counts too. Setting
    // Cancel to true makes Unload return false and keeps the window.
    void Form_Unload(bool& Cancel) override {
        unloads++;
        Cancel = refuse;
    }
    Menu* mnuData;
    Menu* mnuWindow;
    std::vector<int> chosen;
    int unloads = 0;
    bool refuse = false;
};

// Gives the captions in bar order. QMenuBar::actions() also returns invisible actions, so a list
// that matches exactly shows that the other form's menus were taken out and not merely hidden.
QStringList BarCaptions(QMainWindow* w) {
    QStringList out;
    for (QAction* a : w->menuBar()->actions()) out << a->text();
    return out;
}

}  // namespace

using FormsTest = MainWindowFixture;

TEST_F(FormsTest, ActiveChildMenusReplaceTheMainMenusInTheOneBar) {
    const QStringList main = {"&Database", "&Tools", "&Window", "&Help"};
    const QStringList child = {"&Database", "&Window"};
    EXPECT_EQ(BarCaptions(form), main);

    auto* a = new MenuChild(form, "A");
    EXPECT_EQ(BarCaptions(form), main) << "a loaded, hidden form does not take the bar";
    a->ShowChild();
    EXPECT_EQ(BarCaptions(form), child);
    // The first menu of the main window and of each child is captioned "&Database", so captions
    // cannot tell whose menu is in the bar. Comparing the menuAction pointers can.
    EXPECT_EQ(form->menuBar()->actions().front(), a->mnuData->menuAction());

    auto* b = new MenuChild(form, "B");
    b->ShowChild();
    EXPECT_EQ(form->menuBar()->actions().front(), b->mnuData->menuAction());
    form->mdiArea()->setActiveSubWindow(a->SubWindow());
    EXPECT_EQ(form->ActiveForm(), a);
    EXPECT_EQ(form->menuBar()->actions().front(), a->mnuData->menuAction());

    // Closing: the next child's menus, then the main window's again.
    ASSERT_TRUE(a->Unload());
    EXPECT_EQ(form->ChildForms(), std::vector<MdiChildForm*>{b});
    EXPECT_EQ(form->menuBar()->actions().front(), b->mnuData->menuAction());
    ASSERT_TRUE(b->Unload());
    EXPECT_TRUE(form->ChildForms().empty());
    EXPECT_EQ(BarCaptions(form), main);
    EXPECT_EQ(form->menuBar()->actions().front(), form->mnuData->menuAction());
    // No event loop runs here, so the deferred deletions are delivered by hand. Destroying the two
    // closed children must not disturb the main menus that are already back in the bar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(BarCaptions(form), main);
}

TEST_F(FormsTest, OnlyTheMenusInTheBarAnswerTheirShortcuts) {
    // Qt matches a shortcut against the active window, so the form is made active before a key is
    // sent.
    form->activateWindow();
    QApplication::setActiveWindow(form);
    auto* child = new MenuChild(form, "A");
    child->ShowChild();
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    // The key press only queues the command. Without this call chosen would still be empty at the
    // check.
    RunPostedCommands();
    EXPECT_EQ(child->chosen, std::vector<int>{ChildItem::Open});
    EXPECT_TRUE(seam.dialogs.empty()) << "the main window's Open ran too";

    child->Unload();
    // The closed child is still read below. That works because its deletion waits for a
    // DeferredDelete event, which this test does not send; delivering one here would leave the
    // child pointer dangling.
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    RunPostedCommands();
    EXPECT_EQ(child->chosen, std::vector<int>{ChildItem::Open});
    // Exactly one dialog in total: none came from the first Ctrl+O, which the child took, and one
    // from the second.
    EXPECT_EQ(seam.dialogs.size(), 1u) << "the main window's Open answers again";
}

TEST_F(FormsTest, HiddenOrDisabledMenusAndItemsDoNotRun) {
    auto* child = new MenuChild(form, "A");
    Menu* m = child->mnuData;
    // Stays hidden through all the cases, since the loop below resets only the menu's flags and
    // those of Open.
    m->SetItemVisible(ChildItem::Hidden, false);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<int> chosen;
    };
    const std::vector<Case> cases = {
        {"plain", [] {}, {ChildItem::Open}},
        {"item disabled", [m] { m->SetItemEnabled(ChildItem::Open, false); }, {}},
        {"menu hidden", [m] { m->SetVisible(false); }, {}},
        {"menu disabled", [m] { m->SetEnabled(false); }, {}},
    };
    // All cases work on the same menu, so both menu flags and the state of Open are reset before
    // each one. In "plain" the four calls leave just {1}: Line is a separator, Hidden is invisible
    // and None does not exist.
    for (const Case& c : cases) {
        m->SetVisible(true);
        m->SetEnabled(true);
        m->SetItemEnabled(ChildItem::Open, true);
        c.set();
        child->chosen.clear();
        m->Choose(ChildItem::Open);
        m->Choose(ChildItem::Line);
        m->Choose(ChildItem::Hidden);
        m->Choose(ChildItem::None);
        EXPECT_EQ(child->chosen, c.chosen) << c.name;
    }
    // The flags read back as set, whatever Qt does to hidden actions.
    m->SetVisible(false);
    // The menu is hidden at this point. A QAction that is not visible reports itself as disabled,
    // so Enabled() has to give the flag that was set and not the state of the action.
    m->SetEnabled(true);
    EXPECT_TRUE(m->Enabled());
    m->SetItemEnabled(ChildItem::Hidden, true);
    EXPECT_TRUE(m->ItemEnabled(ChildItem::Hidden));
    EXPECT_FALSE(m->ItemVisible(ChildItem::Hidden));
}

TEST_F(FormsTest, OnlyTheFirstAmpersandOfACaptionIsTheAccessKey) {
    Menu* m = form->mnuData;
    const std::vector<std::pair<QString, QString>> cases = {
        {"&Open", "&Open"},
        {"Zoom &In", "Zoom &In"},
        {"&1 /palm/R&D/a & b/diddledb.pdb", "&1 /palm/R&&D/a && b/diddledb.pdb"},
        {"Recent Databases", "Recent Databases"},
    };
    // The caption reads back exactly as it was set, while the action's text has every ampersand
    // after the first doubled, which Qt draws as a plain one. In the third case the one before the
    // 1 stays the access key, and those in "R&D" and "a & b" become "R&&D" and "a && b".
    for (const auto& [caption, shown] : cases) {
        m->SetItemCaption(RecentItem(1), caption);
        EXPECT_EQ(m->ItemCaption(RecentItem(1)), caption);
        EXPECT_EQ(m->Item(RecentItem(1))->text(), shown);
    }
}

TEST_F(FormsTest, WindowListNamesTheOpenChildren) {
    auto* a = new MenuChild(form, "Image 1/2");
    a->ShowChild();
    auto* b = new MenuChild(form, "Image 2/2");
    b->ShowChild();
    // The digit after the ampersand is the entry's place in the list and serves as its access key.
    // The titles follow in the order the windows were opened.
    EXPECT_EQ(WindowListCaptions(a->mnuWindow), QStringList({"&1 Image 1/2", "&2 Image 2/2"}));
    // Items added later stay above the list.
    a->mnuWindow->AddItem(WindowItem::CloseAll, "Close &All");
    const QList<QAction*> actions = a->mnuWindow->qmenu()->actions();
    // Cascade is at index 0, so index 1 puts the new item directly below it and before the window
    // entries.
    EXPECT_EQ(actions.indexOf(a->mnuWindow->Item(WindowItem::CloseAll)), 1);
    b->Unload();
    EXPECT_EQ(WindowListCaptions(a->mnuWindow), QStringList({"&1 Image 1/2"}));
}

TEST_F(FormsTest, AnInactiveChildKeepsItsMenuStateForTheBar) {
    auto* a = new MenuChild(form, "A");
    a->ShowChild();
    a->mnuData->SetItemCaption(ChildItem::Open, "&Open R&D");
    a->mnuData->SetItemEnabled(ChildItem::Open, false);
    a->mnuData->SetItemVisible(ChildItem::Hidden, false);
    a->mnuWindow->SetEnabled(false);
    // Showing B makes it the active child and takes A's menus out of the bar. From here A's state
    // must be kept without help from the bar.
    auto* b = new MenuChild(form, "B");
    b->ShowChild();

    // Read and changed while out of the bar.
    EXPECT_EQ(a->mnuData->ItemCaption(ChildItem::Open), "&Open R&D");
    EXPECT_FALSE(a->mnuData->ItemEnabled(ChildItem::Open));
    EXPECT_FALSE(a->mnuData->ItemVisible(ChildItem::Hidden));
    EXPECT_TRUE(a->mnuData->ItemIsSeparator(ChildItem::Line));
    EXPECT_EQ(ItemShortcut(a->mnuData, ChildItem::Open), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(ItemNumbers(a->mnuData),
              (std::vector<int>{ChildItem::Open, ChildItem::Line, ChildItem::Hidden}));
    EXPECT_EQ(a->mnuData->Caption(), "&Database");
    EXPECT_FALSE(a->mnuWindow->Enabled());
    a->mnuData->SetItemEnabled(ChildItem::Open, true);
    // Choose works on the menu itself, so A's handler runs although B's menus are in the bar. Open
    // had to be enabled again first, as a disabled item does not run.
    a->mnuData->Choose(ChildItem::Open);
    EXPECT_EQ(a->chosen, std::vector<int>{ChildItem::Open});
    // The list is brought up to date even for a menu that is disabled and out of the bar: B was
    // opened after A's menus had left it.
    EXPECT_EQ(WindowListCaptions(a->mnuWindow), QStringList({"&1 A", "&2 B"}));

    // Back in the bar, the Qt menus show the state set meanwhile.
    form->mdiArea()->setActiveSubWindow(a->SubWindow());
    EXPECT_EQ(form->menuBar()->actions().front(), a->mnuData->menuAction());
    // The caption set was "&Open R&D"; the action shows its second ampersand doubled.
    EXPECT_EQ(a->mnuData->Item(ChildItem::Open)->text(), "&Open R&&D");
    EXPECT_TRUE(a->mnuData->Item(ChildItem::Open)->isEnabled());
    EXPECT_FALSE(a->mnuData->Item(ChildItem::Hidden)->isVisible());
    EXPECT_TRUE(a->mnuData->Item(ChildItem::Line)->isSeparator());
    // MenuChild adds its Window menu last, so it is the last action in the bar.
    EXPECT_FALSE(form->menuBar()->actions().back()->isEnabled()) << "Window stays disabled";
}

TEST_F(FormsTest, AMenuLeavingTheBarFromItsOwnItemIsDroppedSafely) {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    auto* a = new MenuChild(form, "A");
    a->ShowChild();
    auto* b = new MenuChild(form, "B");
    b->ShowChild();
    // Choosing A in B's window list takes B's menus out of the bar while
    // the chosen entry is still running.
    WindowListCaptions(b->mnuWindow);  // the list as the menu opens
    // Index 0 is Cascade and the window entries begin at index 2. The check of the text below
    // stops the test before a wrong entry is triggered.
    QAction* entryA = b->mnuWindow->qmenu()->actions().at(2);
    ASSERT_EQ(entryA->text(), "&1 A");
    entryA->trigger();
    RunPostedCommands();
    EXPECT_EQ(form->ActiveForm(), a);
    EXPECT_EQ(form->menuBar()->actions().front(), a->mnuData->menuAction());
    // Delivers the deletions left over from the switch. A's menus, now in the bar, must still work
    // afterwards, as the next step shows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // An item whose handler closes its own window.
    a->mnuData->Click = [a](int) { a->Unload(); };
    // The handler belongs to the menu of the very window it closes, so menu and handler must both
    // outlive the call.
    a->mnuData->Item(ChildItem::Open)->trigger();
    RunPostedCommands();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->ChildForms(), std::vector<MdiChildForm*>{b});
    EXPECT_EQ(form->menuBar()->actions().front(), b->mnuData->menuAction());
    // A has been closed and its pending deletion delivered, so Ctrl+O must now reach B's Open and
    // nothing of A's.
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    RunPostedCommands();
    EXPECT_EQ(b->chosen, std::vector<int>{ChildItem::Open}) << "the shortcut follows the bar";
}

TEST_F(FormsTest, AClosedChildIsDeletedLaterAndNeverUnderItsOwnMenu) {
    auto* a = new MenuChild(form, "A");
    a->ShowChild();
    auto* b = new MenuChild(form, "B");
    b->ShowChild();
    auto* c = new MenuChild(form, "C");
    c->ShowChild();
    // A QPointer becomes null when its object is destroyed, so the test can tell when each window
    // goes without touching freed memory.
    QPointer<QMdiSubWindow> subA = a->SubWindow(), subB = b->SubWindow(), subC = c->SubWindow();
    c->refuse = true;
    ASSERT_TRUE(a->Unload());
    ASSERT_FALSE(c->Unload());
    ASSERT_FALSE(subA.isNull()) << "Qt deletes a closed window only later";
    // A closed child leaves ChildForms at once, though its window still exists. C refused and
    // therefore stays in the list.
    EXPECT_EQ(form->ChildForms(), (std::vector<MdiChildForm*>{b, c}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subA.isNull());
    EXPECT_FALSE(subC.isNull()) << "a window that refused to close stays";

    // From its own menu the window is still in use, also when a modal
    // loop delivers the deletion meanwhile: deleted after the command.
    bool aliveInItsCommand = false;
    bool ran = false;
    // The handler closes its own window and then delivers the deferred deletions, as a nested
    // event loop would. The window has to survive that until the handler returns. The flags are
    // captured by reference because they are checked after the command has ended.
    b->mnuData->Click = [b, &subB, &aliveInItsCommand, &ran](int) {
        b->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveInItsCommand = !subB.isNull();
        ran = true;
    };
    b->mnuData->Item(ChildItem::Open)->trigger();
    RunPostedCommands();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(aliveInItsCommand);
    // The deletion held back during the command is carried out only now, so events and queued
    // commands are both run once more before subB is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RunPostedCommands();
    EXPECT_TRUE(subB.isNull());
    EXPECT_EQ(form->ChildForms(), std::vector<MdiChildForm*>{c});
    // C stops refusing, so that whatever unloads it after the test body can succeed.
    c->refuse = false;
}

TEST_F(FormsTest, ChildPlacementIsInTwipsOfTheInnerArea) {
    auto* child = new MenuChild(form, "A");
    // Placed before it is shown, so this also checks that showing a child does not give it another
    // position.
    child->Move(2550, 2835);
    child->ShowChild();
    EXPECT_EQ(child->Left(), 2550);
    EXPECT_EQ(child->Top(), 2835);
    EXPECT_EQ(child->Width(), 2550);
    EXPECT_EQ(child->Height(), 2835);
    // Left and Top give back the twips that were set, while the Qt window is placed in pixels.
    // Each axis has its own conversion.
    EXPECT_EQ(child->SubWindow()->pos(), QPoint(TwipsToPixelsX(2550), TwipsToPixelsY(2835)));
    // The scale size leaves out title bar and frame, so it is smaller than the outer size in both
    // directions.
    EXPECT_LT(child->ScaleWidth(), child->Width());
    EXPECT_LT(child->ScaleHeight(), child->Height());
}

TEST_F(FormsTest, UnloadRunsFormUnloadWhichMayRefuse) {
    auto* child = new MenuChild(form, "A");
    child->ShowChild();
    child->refuse = true;
    EXPECT_FALSE(child->Unload());
    EXPECT_EQ(child->unloads, 1);
    EXPECT_EQ(form->ChildForms().size(), 1u);
    child->refuse = false;
    EXPECT_TRUE(form->UnloadChildForms());
    // UnloadChildForms asks Form_Unload again: one call from the refused try and one from this.
    // The child can still be read because its deletion is deferred.
    EXPECT_EQ(child->unloads, 2);
    EXPECT_TRUE(form->ChildForms().empty());
    EXPECT_EQ(form->ActiveForm(), nullptr);
}

TEST_F(FormsTest, ArrangementsOfTheChildren) {
    std::vector<MenuChild*> kids;
    for (const char* name : {"A", "B", "C"}) {
        kids.push_back(new MenuChild(form, name));
        kids.back()->ShowChild();
    }
    const QSize space = form->mdiArea()->viewport()->size();

    TileSideBySide(form->mdiArea());  // side by side, full height
    // x adds up the widths so far, so each window must start exactly where the one before it
    // ended.
    int x = 0;
    for (MenuChild* k : kids) {
        EXPECT_EQ(k->SubWindow()->x(), x);
        EXPECT_EQ(k->SubWindow()->y(), 0);
        EXPECT_EQ(k->SubWindow()->height(), space.height());
        x += k->SubWindow()->width();
    }
    // The widths must fill the area to the last pixel. In an area 800 wide, three windows of 266
    // would cover only 798, so the two pixels left over have to go to some of the windows.
    EXPECT_EQ(x, space.width());

    kids[0]->SetWindowState(Qt::WindowMinimized);
    kids[2]->SetWindowState(Qt::WindowMinimized);
    // Moves the first icon off its place, so the checks below hold only if ArrangeIcons really
    // puts it back.
    kids[0]->SubWindow()->move(40, 10);
    ArrangeIcons(form->mdiArea());
    QMdiSubWindow* s0 = kids[0]->SubWindow();
    QMdiSubWindow* s2 = kids[2]->SubWindow();
    // QRect::bottom() is y + height - 1, so an icon resting on the lower edge of an area 600 high
    // has its bottom at 599.
    EXPECT_EQ(s0->geometry().bottom(), space.height() - 1);
    EXPECT_EQ(s0->x(), 0);
    // B is not minimized and takes no place in the row, so C's icon comes right after A's.
    EXPECT_EQ(s2->x(), s0->width());
    EXPECT_EQ(s2->y(), s0->y());
}

// Cascade keeps every window's size: one title bar further down and right
// each, the active one in front. A window that would reach past the area
// starts the cascade again at the top left, so each that fits lies whole
// in the area; one larger than the area stays at the top left.
TEST_F(FormsTest, CascadeKeepsEachSizeAndTheFrontWindowWhole) {
    SetInnerSize(7700, 5700);
    std::vector<MenuChild*> kids;
    for (int i = 0; i < 12; ++i) {
        kids.push_back(new MenuChild(form, QString::number(i)));
        kids.back()->ShowChild();
        // All windows start from the same corner, so the steps measured later can only come from
        // the cascade.
        kids.back()->Move(0, 0);
    }
    kids[3]->SetOuterSize(3400, 3800);
    kids[7]->SetOuterSize(20000, 20000);  // larger than the area
    form->mdiArea()->setActiveSubWindow(kids[5]->SubWindow());
    std::vector<QSize> sizes;
    // Taken after the two resizes above and before the cascade, which must leave each size as it
    // is.
    for (MenuChild* k : kids) sizes.push_back(k->SubWindow()->size());

    CascadeKeepingSizes(form->mdiArea());

    const QRect area = form->mdiArea()->viewport()->rect();
    // Expected order is 0 to 4, 6 to 11, then 5, because the active window is placed last whatever
    // its place in kids.
    std::vector<QMdiSubWindow*> order;  // as cascaded: the active one last
    for (size_t i = 0; i < kids.size(); ++i) {
        EXPECT_EQ(kids[i]->SubWindow()->size(), sizes[i]) << i;
        if (i != 5) order.push_back(kids[i]->SubWindow());
    }
    order.push_back(kids[5]->SubWindow());
    // The first window counts as a start as well, so 2 means the cascade began again at least
    // once.
    int restarts = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        QMdiSubWindow* s = order[i];
        if (s == kids[7]->SubWindow()) {
            EXPECT_EQ(s->pos(), QPoint(0, 0));
        } else {
            EXPECT_TRUE(area.contains(s->geometry())) << s->windowTitle().toStdString();
        }
        // A window at the top left starts a cascade and has no step from the one before it to
        // measure.
        if (i == 0 || s->pos() == QPoint(0, 0)) {
            ++restarts;
            continue;
        }
        const QPoint step = s->pos() - order[i - 1]->pos();
        EXPECT_GT(step.x(), 0) << s->windowTitle().toStdString();
        EXPECT_EQ(step.x(), step.y());
        // The y of the inner widget within its subwindow is the height of what lies above it, so
        // the step is checked against the real title bar and not a fixed number.
        EXPECT_EQ(step.y(), s->widget()->y()) << "one title bar";
    }
    EXPECT_GE(restarts, 2) << "twelve windows do not fit in one cascade here";
    EXPECT_EQ(form->ActiveForm(), kids[5]);
    // StackingOrder lists the windows from back to front, so the active one must come last, as in
    // order.
    EXPECT_EQ(form->mdiArea()->subWindowList(QMdiArea::StackingOrder),
              QList<QMdiSubWindow*>(order.begin(), order.end()));
}

TEST_F(FormsTest, FixedBorderHasNoMaximizeButton) {
    auto* child = new MenuChild(form, "A");
    child->SetFixedBorder(true);
    child->ShowChild();
    EXPECT_FALSE(child->SubWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(child->SubWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Dragging the right edge does not change the size.
    QMdiSubWindow* s = child->SubWindow();
    const QSize before = s->size();
    // Two pixels inside the right edge and halfway down: on the border that a resizable window is
    // dragged by, and clear of the corners.
    const QPoint edge(s->width() - 2, s->height() / 2);
    auto send = [s](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, s->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    };
    // The subwindow decides from a move without a button what a press would drag. Without this
    // event the press would start no resize in any window, and the test would prove nothing.
    send(QEvent::MouseMove, edge, Qt::NoButton);
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    // A resizable window would follow this move and become 40 pixels wider.
    send(QEvent::MouseMove, edge + QPoint(40, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::NoButton);
    EXPECT_EQ(s->size(), before);
}
