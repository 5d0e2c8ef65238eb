// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that Linux image viewers answer, and Export All Sketches from an
// image window's menu, driven by real key presses and the real dialogs.
#include "scenarios/scenario_fixture.h"

#include "app/command_table.h"

#include <QWheelEvent>

namespace {

// Fourteen sketches make sets 1 to 6, 7 to 12 and 13 to 14. The presses at either end have no wait
// of their own; the next set reached proves them. Had Page Down on the last set been counted as a
// step, the Page Up after it would lead back to 13 and 14, not to 7 to 12.
TEST_F(ScenarioTest, PageUpAndPageDownPageWhenPreviousAndNextMay) {
    const QString db = Database("palm/diddlebugdb.pdb", 14);
    Start({db}, db);
    auto set = [this](int first, int last) { return SetIsShown(first, last, 14); };
    Person p;
    ViewFirstSet(p, 14)
        .Press(form, Qt::Key_PageUp)  // Previous is disabled on the first set
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 7 to 12", set(7, 12))
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("images 13 and 14", set(13, 14))
        .Press(form, Qt::Key_PageDown)  // Next is disabled on the last set
        .Press(form, Qt::Key_PageUp)
        .WaitUntil("images 7 to 12 again", set(7, 12));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    ExpectSetShown(7, 12, 14);
}

TEST_F(ScenarioTest, CtrlPlusCtrlMinusAndCtrlWheelZoomTheActivePicture) {
    const QString db = Database("palm/diddlebugdb.pdb", 8);
    Start({db}, db);
    // A QPointer turns null if the window is deleted, so the conditions below fail instead of
    // reading a freed window.
    QPointer<ImageWindow> active;
    float designed = 0;
    std::vector<float> widths;
    // Each step appends one width, and the conditions name it by index: 0 as first shown, 1 after
    // Ctrl+Plus, 2 after Ctrl+=, 3 after Ctrl+Minus, 4 after the wheel.
    auto note = [&] { widths.push_back(active ? active->view()->width() : -1); };
    // The index is captured by value because the parameter is gone once this returns; widths is
    // captured by reference because its entries are added only while the script plays. The margin
    // of 1 keeps a rounding difference from passing as a zoom.
    auto grew = [&](size_t from) { return [&, from] { return active && active->view()->width() > widths[from] + 1; }; };
    auto shrank = [&](size_t from) { return [&, from] { return active && active->view()->width() < widths[from] - 1; }; };
    auto wheel = [&](int delta) {
        // The turn goes in the angle delta, where 120 is one wheel notch; the pixel delta stays
        // empty.
        QWheelEvent e(QPointF(20, 20), active->view()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(active->view(), &e);
    };
    Person p;
    ViewFirstSet(p, 8)
        .Do("the active picture", [&] {
            // Looked up inside a step, since no image window exists while the script is being put
            // together.
            active = qobject_cast<ImageWindow*>(form->activeImageWindow());
            designed = active->view()->width();
            note();
        })
        .Press(form, Qt::Key_Plus, Qt::ControlModifier)
        .WaitUntil("zoomed in by Ctrl+Plus", grew(0))
        .Do("note", note)
        .Press(form, Qt::Key_Equal, Qt::ControlModifier)
        .WaitUntil("zoomed in by Ctrl+=", grew(1))
        .Do("note", note)
        .Press(form, Qt::Key_Minus, Qt::ControlModifier)
        .WaitUntil("zoomed out by Ctrl+Minus", shrank(2))
        .Do("note", note)
        .Do("Ctrl and the wheel towards the screen", [&] { wheel(120); })
        .WaitUntil("zoomed in by the wheel", grew(3))
        .Do("note", note)
        .Do("Ctrl and the wheel back", [&] { wheel(-120); })
        .WaitUntil("zoomed out by the wheel", shrank(4));
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    EXPECT_GT(designed, 0);
    ASSERT_TRUE(active);
    EXPECT_EQ(active, qobject_cast<ImageWindow*>(form->activeImageWindow())) << "the same window throughout";
}

TEST_F(ScenarioTest, TheKeysDoNothingWhileTheirCommandsAreDisabled) {
    const QString db = Database("palm/diddlebugdb.pdb", 12);
    Start({db}, db);
    QPointer<ImageWindow> active;
    float before = 0;
    Person p;
    ViewFirstSet(p, 12)
        // The work directory is no longer ours alone; image 9 is gone.
        .Do("the work directory lost", [&] {
            // The second set would be images 7 to 12; without this file, loading stops after 7 and
            // 8.
            QFile::remove(session().workDir() + "/9.bmp");
            QFile::setPermissions(session().workDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        })
        .Press(form, Qt::Key_PageDown)
        .WaitUntil("the image load failure", [&] {
            return StatusText(form) == "Error while loading extracted image 9.";
        })
        .Do("the active picture", [&] {
            active = qobject_cast<ImageWindow*>(form->activeImageWindow());
            // Taken after the failed load, so it is the width of the window that the four key
            // presses below could change.
            before = active ? active->view()->width() : -1;
        })
        // Its Tools menu is disabled now: zoom and paging keys do nothing.
        .Press(form, Qt::Key_Plus, Qt::ControlModifier)
        .Press(form, Qt::Key_Minus, Qt::ControlModifier)
        .Press(form, Qt::Key_PageUp)
        .Press(form, Qt::Key_PageDown);
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();
    // No change is expected from the last presses, so no step waits for one. Commands still queued
    // run here, or a late zoom or page turn would escape the checks.
    RunPostedCommands();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->caption(), "Image 8/12");
    EXPECT_EQ(active->view()->width(), before);
    // A Page Up that worked would show images 1 to 6 here.
    EXPECT_EQ(Captions(), SetCaptions(7, 8, 12));
    EXPECT_EQ(StatusText(form), "Error while loading extracted image 9.");
}

TEST_F(ScenarioTest, ExportAllSketchesFromAnImageWindowWithTheRealDialogs) {
    const QString db = Database("palm/diddlebugdb.pdb", 3);
    const QString out = Path("my sketches");
    QDir().mkpath(out);
    {
        // The block closes the file, so its content is on disk before the export looks at the
        // folder.
        QFile old(out + "/Sketch 2.png");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    Start({db}, db);
    QString question;
    Person p;
    ViewFirstSet(p, 3)
        .Press(form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier)
        .ChooseFile(out)
        .AnswerMessage(Qt::Key_N, &question)  // No: keep it, write the new one beside
        .WaitUntil("the export done", [&] { return StatusText(form).endsWith("exported to " + out + "."); });
    ASSERT_TRUE(p.Play()) << p.Failure().toStdString();

    // Three pictures, index.csv and index.html make five files, and only Sketch 2.png is there
    // beforehand.
    EXPECT_TRUE(question.startsWith("1 of the 5 files to export already exist in")) << question.toStdString();
    // Six names: the five exported files and the old one. The space in "Sketch 2 (2).png" sorts
    // before the dot in "Sketch 2.png".
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({"Sketch 1.png", "Sketch 2 (2).png", "Sketch 2.png", "Sketch 3.png", "index.csv",
                           "index.html"}));
    QFile kept(out + "/Sketch 2.png");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    // The status counts sketches, not files, so the two index files are left out.
    EXPECT_EQ(StatusText(form), "3 sketch(es) exported to " + out + ".");
    ExpectSetShown(1, 3, 3);
}

}  // namespace
