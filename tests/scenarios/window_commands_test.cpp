// SPDX-License-Identifier: GPL-3.0-or-later
// Close All, Exit, paging and the picture itself, from the places a person
// reaches them: an image window's menus and popup menu, the keyboard, the
// toolbar and the mouse.
#include "scenarios/scenario_fixture.h"

#include <QPointer>

#include <string>

namespace {

// How a person gives a command: steps added to a Person.
struct Way {
    // Becomes the end of the test's name through WayName, so it must be unique within its suite
    // and hold only letters, digits or underscores.
    const char* name;
    // Runs while the script is being built: what it adds is played after the steps already there,
    // once Play() is called.
    std::function<void(Person&, MainWindow*)> give;
};
// GoogleTest finds this by its name and argument type; without it a failure would print the raw
// bytes of the struct.
void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }
std::string WayName(const ::testing::TestParamInfo<Way>& info) { return info.param.name; }

// Joins the scenario fixture with the parameter, so each Way runs against a main window and
// settings of its own.
class CloseAllTest : public ScenarioTest, public ::testing::WithParamInterface<Way> {};

// Eight sketches make two sets, 1 to 6 and 7 to 8, so a next set remains to page to after the
// first one's windows close.
TEST_P(CloseAllTest, LeavesTheMainWindowToPageOn) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    Person p;
    ViewFirstSet(p, 8);
    GetParam().give(p, form);
    p.WaitUntil("no image window", [&] { return Images().empty(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    EXPECT_EQ(BarMenus(), QStringList({"&Database", "&Tools", "&Window", "&Help"}));
    EXPECT_TRUE(ButtonsEnabled(kImageCommands, false));
    EXPECT_TRUE(ButtonOn(form, "actionNextSet")) << "paging stays possible";
    EXPECT_TRUE(On(form, "actionViewDatabase")) << "View";
    // The count is the whole database's 8, not the 6 windows just closed.
    EXPECT_EQ(StatusText(form), "8 image(s) extracted from database.");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseAllTest,
    ::testing::Values(
        Way{"WindowMenu",
            [](Person& p, MainWindow* form) {
                // Alt+W opens the Window menu of the bar; the A then goes to that open menu, not
                // to the window.
                p.Press(form, Qt::Key_W, Qt::AltModifier).PressInMenu(Qt::Key_A);
            }},
        Way{"Toolbar",
            [](Person& p, MainWindow* form) {
                p.Click(ToolbarButton(form, "actionCloseAll"), "Close All Windows");
            }}),
    WayName);

class ExitTest : public ScenarioTest, public ::testing::WithParamInterface<Way> {};

TEST_P(ExitTest, ClosesTheProgramAndItsWorkDirectory) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    Person p;
    ViewFirstSet(p, 8);
    GetParam().give(p, form);
    // form is a QPointer and turns null when the main window is deleted, so this waits for the
    // deletion and not just for a hidden window.
    p.WaitUntil("the main window gone", [&] { return form.isNull(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    // With form null, session() falls back to the session prepared in the set-up, so no deleted
    // window is read here.
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Skribbon", "Skribbon");
    EXPECT_EQ(store.value("Settings/WindowState").toString(), "Normal") << "the placement was saved";
    // The null form speaks only for the main window; this also catches a dialog or menu left on
    // the screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitTest,
    ::testing::Values(
        Way{"ImageWindowDatabaseMenu",
            [](Person& p, MainWindow* form) {
                // "&Export All Sketches..." shares the E: the second E is Exit.
                p.Press(form, Qt::Key_D, Qt::AltModifier)
                    .PressInMenu(Qt::Key_E)
                    .PressInMenu(Qt::Key_E)
                    .PressInMenu(Qt::Key_Return);
            }},
        Way{"Shortcut",
            [](Person& p, MainWindow* form) { p.Press(form, Qt::Key_E, Qt::ControlModifier); }},
        Way{"CtrlQ", [](Person& p, MainWindow* form) { p.Press(form, Qt::Key_Q, Qt::ControlModifier); }},
        Way{"Toolbar",
            [](Person& p, MainWindow* form) { p.Click(ToolbarButton(form, "actionExit"), "Exit Skribbon"); }}),
    WayName);

// Fourteen sketches give the sets 1-6, 7-12 and 13-14; the script goes forward twice and back
// twice, each step by another route where it can, and ends where it began.
TEST_F(ScenarioTest, PagingFromTheToolsMenuTheKeyboardAndTheToolbar) {
    const QString db = Database("palm/diddlebugdb.pdb", 14);
    Start({db}, db);
    auto set = [this](int first, int last) { return SetIsShown(first, last, 14); };
    Person p;
    ViewFirstSet(p, 14)
        .Press(form, Qt::Key_T, Qt::AltModifier)
        .PressInMenu(Qt::Key_N)
        .WaitUntil("images 7 to 12 from the Tools menu", set(7, 12))
        .Press(form, Qt::Key_F8)
        .WaitUntil("images 13 and 14 from F8", set(13, 14))
        .Press(form, Qt::Key_F7)
        .WaitUntil("images 7 to 12 from F7", set(7, 12))
        .Click(ToolbarButton(form, "actionPreviousSet"), "Previous Images")
        .WaitUntil("images 1 to 6 from the toolbar", set(1, 6));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    ExpectSetShown(1, 6, 14);
    EXPECT_FALSE(ButtonOn(form, "actionPreviousSet"));
    EXPECT_TRUE(ButtonOn(form, "actionNextSet"));
    // On() makes f the active window before it reads the shared action, so the state is checked
    // with each image window active in turn.
    for (ImageWindow* f : Images()) {
        EXPECT_FALSE(On(f, "actionPreviousSet")) << f->caption().toStdString();
        EXPECT_TRUE(On(f, "actionNextSet")) << f->caption().toStdString();
    }
}

TEST_F(ScenarioTest, ThePictureOpensOnADoubleClickAndViewsFromItsPopupMenu) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    // Filled by a step during play, because the image windows don't exist while the script is
    // built; the clicks look it up through lambdas for the same reason.
    QPointer<ImageWindow> third;
    Person p;
    ViewFirstSet(p, 8)
        .Do("find image 3", [&] { third = Images().at(2); })
        .Click([&]() -> QWidget* { return third ? third->view() : nullptr; }, "image 3", true)
        .WaitUntil("the picture handed on", [&] { return seam.shellCalls.size() == 1; })
        .Click([&]() -> QWidget* { return third ? third->view() : nullptr; }, "image 3", false,
               Qt::RightButton)
        .PressInMenu(Qt::Key_V)
        .WaitUntil("the picture handed on again", [&] { return seam.shellCalls.size() == 2; });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    // The double click asks for "Open" and the popup menu's item for "View", recorded in the order
    // the steps ran.
    EXPECT_EQ(seam.shellCalls[0].verb, "Open");
    EXPECT_EQ(seam.shellCalls[1].verb, "View");
    for (const auto& call : seam.shellCalls) {
        EXPECT_EQ(QFileInfo(call.file).absolutePath(), QFileInfo(session().workDir()).absoluteFilePath());
        // QImage counts images of different formats as unequal, so the picture is first converted
        // to the format the file loads in.
        EXPECT_EQ(QImage(call.file), third->Picture().convertToFormat(QImage(call.file).format()))
            << "the copy handed on is image 3";
    }
    // Handing the picture on leaves the set as it was.
    ExpectSetShown(1, 6, 8);
}

}  // namespace
