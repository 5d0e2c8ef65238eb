// SPDX-License-Identifier: GPL-3.0-or-later
// The menus of the bar as a person meets them: opened with Alt and their
// underlined letter again and again, every press opens the menu, whichever
// window is active; and a menu is as wide as its texts, whether or not its
// commands have a toolbar picture.
#include "scenarios/scenario_fixture.h"

#include <QMenu>

#include <string>

namespace {

// Where the person is when pressing the keys.
enum class Where { NoDatabase, ImageWindowActive, AllImageWindowsClosed };

struct MenuKey {
    const char* name;
    Where where;
    Qt::Key letter;
    const char* menu;  // the caption of the menu that must open
};
void PrintTo(const MenuKey& c, std::ostream* os) { *os << c.name; }
std::string CaseName(const ::testing::TestParamInfo<MenuKey>& info) { return info.param.name; }

class MenuKeyTest : public ScenarioTest, public ::testing::WithParamInterface<MenuKey> {
protected:
    // The caption of the menu that is open, or "" when none is.
    static QString OpenMenu() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->menuAction()->text() : QString();
    }
};

TEST_P(MenuKeyTest, EveryPressOpensTheMenu) {
    const MenuKey c = GetParam();
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    if (c.where == Where::NoDatabase) Start({});
    else Start({db}, db);

    Person p;
    if (c.where != Where::NoDatabase) ViewFirstSet(p, 8);
    if (c.where == Where::AllImageWindowsClosed)
        p.Click(ToolbarButton(form, "actionCloseAll"), "Close All Windows")
            .WaitUntil("no image window", [&] { return Images().empty(); });
    const QString want = QString::fromLatin1(c.menu);
    // Three times: a key shared with a menu the bar does not show would
    // open nothing on one press of two.
    for (int n = 1; n <= 3; ++n) {
        p.Press(form, c.letter, Qt::AltModifier)
            .WaitUntil(QString("%1 open, press %2").arg(want).arg(n), [want] { return OpenMenu() == want; })
            .Do("Esc closes it", [] {
                if (QWidget* menu = QApplication::activePopupWidget()) QTest::keyClick(menu, Qt::Key_Escape);
            })
            .WaitUntil("no menu open", [] { return QApplication::activePopupWidget() == nullptr; });
    }
    ASSERT_TRUE(p.Play(20000)) << p.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuKeyTest,
    ::testing::Values(
        MenuKey{"NoDatabaseDatabase", Where::NoDatabase, Qt::Key_D, "&Database"},
        MenuKey{"NoDatabaseWindow", Where::NoDatabase, Qt::Key_W, "&Window"},
        MenuKey{"NoDatabaseHelp", Where::NoDatabase, Qt::Key_H, "&Help"},
        MenuKey{"ImageWindowDatabase", Where::ImageWindowActive, Qt::Key_D, "&Database"},
        MenuKey{"ImageWindowImage", Where::ImageWindowActive, Qt::Key_I, "&Image"},
        MenuKey{"ImageWindowTools", Where::ImageWindowActive, Qt::Key_T, "&Tools"},
        MenuKey{"ImageWindowWindow", Where::ImageWindowActive, Qt::Key_W, "&Window"},
        MenuKey{"ImageWindowHelp", Where::ImageWindowActive, Qt::Key_H, "&Help"},
        MenuKey{"ClosedTools", Where::AllImageWindowsClosed, Qt::Key_T, "&Tools"},
        MenuKey{"ClosedWindow", Where::AllImageWindowsClosed, Qt::Key_W, "&Window"}),
    CaseName);

// A menu whose items have toolbar pictures against a twin of it with the
// same texts, shortcuts and check marks and no pictures: the pictures do
// not show in menus, so they must not widen them either, and a checked
// entry shows the same check box.
class MenuWidthTest : public ScenarioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuWidthTest, IsAsWideAsItsTextsNeed) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    Person p;
    ViewFirstSet(p, 8);
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    auto* menu = form->findChild<QMenu*>(QString::fromLatin1(GetParam()));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();  // the window list, where the menu has one
    bool hasPicture = false;
    QMenu twin;
    twin.setStyle(menu->style());
    for (QAction* a : menu->actions()) {
        hasPicture |= !a->icon().isNull();
        QAction* copy = a->isSeparator() ? twin.addSeparator() : twin.addAction(a->text());
        copy->setShortcut(a->shortcut());
        copy->setCheckable(a->isCheckable());
        copy->setChecked(a->isChecked());
        copy->setEnabled(a->isEnabled());
        copy->setVisible(a->isVisible());
    }
    EXPECT_TRUE(hasPicture) << "a menu with toolbar commands";
    EXPECT_EQ(menu->sizeHint().width(), twin.sizeHint().width());
    // And it looks the same: no picture column, check boxes where the twin
    // has them (the window list).
    menu->resize(menu->sizeHint());
    twin.resize(twin.sizeHint());
    EXPECT_TRUE(menu->grab().toImage() == twin.grab().toImage()) << "the menu paints unlike its twin";
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuWidthTest,
                         ::testing::Values("menuDatabase", "menuImage", "menuImageTools",
                                           "menuImageWindow"));

}  // namespace
