// SPDX-License-Identifier: GPL-3.0-or-later
// Paging keys and buttons pressed faster than the sets open: the presses
// that have come in add up, the viewer goes straight to their set and
// never past the first or the last, and the windows open are that set's.
#include "scenarios/scenario_fixture.h"

#include "platform/commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <vector>

namespace {

class PagingBurst : public ScenarioTest {
protected:
    // Nine sketches in three sets of three, as the main window shows them.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ScenarioTest::SetUp());
        const QString db = Database("palm/diddlebugdb.pdb", 9);
        Start({db}, db);
        SetInnerSize(7700, 2900);  // 3 x 1 cells
        QObject::connect(form->mdiArea(), &QMdiArea::subWindowActivated, form,
                         [this](QMdiSubWindow* w) {
                             if (w) activated << w->windowTitle();
                         });
    }

    std::function<bool()> Set(int first, int last) const { return SetIsShown(first, last, 9); }

    // Keys as they pile up while a set opens: all of them in before the
    // event loop comes round to the first.
    Person& Burst(Person& p, const QString& what, const std::vector<Qt::Key>& keys) {
        return p.Do(what, [this, keys] {
            for (Qt::Key key : keys) QTest::keyClick(form, key);
        });
    }

    // Waits until the work the presses left has run: it runs in the order
    // asked, so work asked for now runs after it.
    Person& CommandsRun(Person& p) {
        auto ran = std::make_shared<bool>(false);
        return p.Do("a command after the presses", [this, ran] {
                    CommandScope::AfterCommand(form, [ran] { *ran = true; });
                })
            .WaitUntil("the presses have run", [ran] { return *ran; });
    }

    // Image windows alive, closed ones that are not deleted yet included.
    size_t ImageWindowsAlive() const { return form->findChildren<ImageWindow*>().size(); }

    QStringList activated;
};

TEST_F(PagingBurst, TwentyPageDownsGoToTheLastSetAndOnePageUpLeavesIt) {
    Person p;
    p.Press(form, Qt::Key_V, Qt::ControlModifier).WaitUntil("the first set", Set(1, 3));
    p.Do("forget the first set's windows", [this] { activated.clear(); });
    Burst(p, "Page Down twenty times", std::vector<Qt::Key>(20, Qt::Key_PageDown))
        .WaitUntil("images 7 to 9", Set(7, 9));
    CommandsRun(p)
        .Do("the windows", [this] {
            ExpectSetShown(7, 9, 9);
            EXPECT_EQ(ImageWindowsAlive(), 3u) << "the closed windows are gone";
            EXPECT_EQ(activated, SetCaptions(7, 9, 9)) << "images 4 to 6 never shown";
            EXPECT_FALSE(ButtonOn(form, "actionNextSet"));
            EXPECT_TRUE(ButtonOn(form, "actionPreviousSet"));
        })
        .Press(form, Qt::Key_PageUp)
        .WaitUntil("images 4 to 6 after one Page Up", Set(4, 6));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    ExpectSetShown(4, 6, 9);
    EXPECT_EQ(form->Gallery()->lastShown(), 6);
    EXPECT_TRUE(ButtonOn(form, "actionNextSet"));
    EXPECT_TRUE(ButtonOn(form, "actionPreviousSet"));
}

TEST_F(PagingBurst, KeysAndButtonsMixedAddUpAndPressesBackChangeNothing) {
    std::vector<QPointer<ImageWindow>> before;
    Person p;
    p.Press(form, Qt::Key_V, Qt::ControlModifier)
        .WaitUntil("the first set", Set(1, 3))
        .Press(form, Qt::Key_F8)
        .WaitUntil("images 4 to 6", Set(4, 6))
        .Do("the second set's windows", [&] {
            for (ImageWindow* f : Images()) before.emplace_back(f);
            activated.clear();
        });
    // On and back again: the same set, so nothing closes or opens.
    Burst(p, "F8, Page Down, F7, Page Up, Page Up, F8",
          {Qt::Key_F8, Qt::Key_PageDown, Qt::Key_F7, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_F8});
    CommandsRun(p).Do("the same windows", [&] {
        ASSERT_EQ(Images().size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Images()[i], before[i].data());
        EXPECT_TRUE(activated.isEmpty()) << activated.join(", ").toStdString();
    });
    // Back past the first set from the toolbar and a key, then on twice:
    // the presses beyond the first set count for nothing.
    p.Do("Previous clicked four times, F7, F8 and Page Down", [this] {
        QWidget* previous = ToolbarButton(form, "actionPreviousSet")();
        for (int i = 0; i < 4; ++i) QTest::mouseClick(previous, Qt::LeftButton);
        QTest::keyClick(form, Qt::Key_F7);
        QTest::keyClick(form, Qt::Key_F8);
        QTest::keyClick(form, Qt::Key_PageDown);
    });
    CommandsRun(p);
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    ExpectSetShown(7, 9, 9);
    for (const QPointer<ImageWindow>& f : before) EXPECT_TRUE(f.isNull()) << "closed and freed";
    EXPECT_EQ(ImageWindowsAlive(), 3u);
    EXPECT_EQ(activated, SetCaptions(7, 9, 9)) << "images 1 to 3 never shown";
}

}  // namespace
