// SPDX-License-Identifier: GPL-3.0-or-later
// The keys of Linux image viewers that page, fill the screen and quit,
// pressed as a person does, and the field that says which set is open.
#include "scenarios/scenario_fixture.h"

#include "app/command_table.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

namespace {

QString OpenSetOf(MainWindow* form) {
    return form ? OpenSetText(form) : QStringLiteral("<hidden>");
}

// 20 sketches in sets of 6: sets of 1-6, 7-12, 13-18 and 19-20.
TEST_F(ScenarioTest, HomeAndEndOpenTheFirstAndTheLastSet) {
    const QString db = Database("palm/diddlebugdb.pdb", 20);
    Start({db}, db);
    EXPECT_EQ(OpenSetOf(form), "<hidden>") << "no set before View";
    auto set = [this](int first, int last) { return SetIsShown(first, last, 20); };
    QStringList fields;
    auto note = [&] { fields << OpenSetOf(form); };
    Person p;
    ViewFirstSet(p, 20)
        .Do("note", note)
        .Press(form, Qt::Key_End)
        .WaitUntil("images 19 and 20", set(19, 20))
        .Do("note", note)
        .Press(form, Qt::Key_End)  // Last is disabled on the last set
        .Press(form, Qt::Key_PageUp)
        .WaitUntil("images 13 to 18, paging from there", set(13, 18))
        .Do("note", note)
        .Press(form, Qt::Key_Home)
        .WaitUntil("images 1 to 6", set(1, 6))
        .Do("note", note)
        .Press(form, Qt::Key_Home)  // First is disabled on the first set
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 7 to 12", set(7, 12))
        .Do("note", note)
        // With no image window open, the main window's Tools menu has them.
        .Press(form, Qt::Key_W, Qt::AltModifier)
        .PressInMenu(Qt::Key_A)
        .WaitUntil("no image window", [&] { return Images().empty(); })
        .Press(form, Qt::Key_End)
        .WaitUntil("images 19 and 20 from the main window", set(19, 20))
        .Do("note", note);
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_EQ(fields, QStringList({"Set 1 of 4", "Set 4 of 4", "Set 3 of 4", "Set 1 of 4", "Set 2 of 4",
                                   "Set 4 of 4"}));
    // The captions stay as they are.
    EXPECT_EQ(Captions(), QStringList({"Image 19/20", "Image 20/20"}));
}

// F11 from the main window's own menu and from an image window's; the
// window comes back as it was.
TEST_F(ScenarioTest, F11SwitchesFullScreenAndBack) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    Start({db}, db);
    const QRect before = Twips(form);
    Person p;
    p.Press(form, Qt::Key_F11)
        .WaitUntil("full screen, no image window", [&] { return form->isFullScreen(); })
        .Press(form, Qt::Key_F11)
        .WaitUntil("back", [&] { return !form->isFullScreen(); });
    ViewFirstSet(p, 3)
        .Press(form, Qt::Key_F11)
        .WaitUntil("full screen from an image window", [&] { return form->isFullScreen(); })
        .Do("the set stays", [&] { EXPECT_EQ(Captions(), SetCaptions(1, 3, 3)); })
        .Press(form, Qt::Key_F11)
        .WaitUntil("back again", [&] { return !form->isFullScreen(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_FALSE(form->isMaximized());
    EXPECT_EQ(Twips(form), before);
    EXPECT_EQ(OpenSetOf(form), "Set 1 of 1");
}

// Ctrl+Q in full screen quits as Exit does, saving the placement the
// window had before it took the screen.
TEST_F(ScenarioTest, CtrlQInFullScreenSavesThePlacementBeforeIt) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    Start({db}, db);
    PlaceTwips(form, 1500, 750, 9600, 7200);
    RunPostedCommands();
    const QRect before = Twips(form);
    Person p;
    p.Press(form, Qt::Key_F11)
        .WaitUntil("full screen", [&] { return form->isFullScreen(); })
        .Press(form, Qt::Key_Q, Qt::ControlModifier)
        .WaitUntil("the main window gone", [&] { return form.isNull(); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_EQ(Stored("WindowState"), "Normal");
    EXPECT_EQ(QRect(Stored("WindowLeft").toInt(), Stored("WindowTop").toInt(), Stored("WindowWidth").toInt(),
                    Stored("WindowHeight").toInt()),
              before);
    EXPECT_FALSE(QFileInfo::exists(session().workDir()));
}

// Types text into the input dialog that comes up and presses Enter.
Person& Type(Person& p, const QString& text) {
    return p.WaitUntil("an input dialog", [text] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return false;
        QWidget* edit = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    });
}

// Ctrl+F finds by a word of a note, Ctrl+G and Ctrl+Shift+G go on across
// sets, Ctrl+L goes to a number; F3 stays Image > Open.
TEST_F(ScenarioTest, FindAndGoToByTheirKeys) {
    std::vector<fixtures::Sketch> sketches = fixtures::PatternSketches(14);
    sketches[3].note = "the old harbour";
    sketches[10].name = "Harbour at night";
    const QString db = WriteDatabase("palm/diddlebugdb.pdb", fixtures::MakeDiddleBugDB(sketches));
    Start({db}, db);
    auto active = [this] {
        auto* f = qobject_cast<ImageWindow*>(form->activeImageWindow());
        return f ? f->ImageNumber() : 0;
    };
    Person p;
    ViewFirstSet(p, 14).Press(form, Qt::Key_F, Qt::ControlModifier);
    Type(p, "HARBOUR").WaitUntil("sketch 4 active", [&] { return active() == 4; })
        .Press(form, Qt::Key_G, Qt::ControlModifier)
        .WaitUntil("sketch 11 in the second set", [&] { return active() == 11 && Captions().front() == "Image 7/14"; })
        .Press(form, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier)
        .WaitUntil("sketch 4 again", [&] { return active() == 4 && Captions().front() == "Image 1/14"; })
        .Press(form, Qt::Key_F, Qt::ControlModifier);
    Type(p, "lighthouse").WaitUntil("no match said", [&] {
        return StatusText(form) == "No sketch's name or note holds \"lighthouse\".";
    }).Press(form, Qt::Key_L, Qt::ControlModifier);
    Type(p, "13").WaitUntil("sketch 13 active", [&] { return active() == 13; });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_EQ(Captions(), SetCaptions(13, 14, 14));
}

}  // namespace
