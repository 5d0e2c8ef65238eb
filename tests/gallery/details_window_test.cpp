// SPDX-License-Identifier: GPL-3.0-or-later
// The Details window on its own: databases written from the Palm format,
// read by the converter's library as the viewer reads them, and what the
// window shows of each sketch.
#include "gallery/details_window.h"

#include "bugbmp/details.h"
#include "pdbwriter/pdb_writer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>
#include <string>
#include <vector>

namespace {

using Rows = QList<std::pair<QString, QString>>;

// Takes the bytes of a whole database file. The check is an EXPECT because an ASSERT cannot be
// used in a function that returns a value: after a failed read the test goes on with whatever db
// then holds. Callers pass temporary byte vectors and use the result once these are gone, so the
// details have to own their texts.
bugbmp::DatabaseDetails Read(const std::vector<uint8_t>& bytes) {
    bugbmp::MemorySource source(bytes);
    bugbmp::DatabaseDetails db;
    std::string reason;
    EXPECT_TRUE(bugbmp::ReadDetails(source, db, reason)) << reason;
    return db;
}

// A category list whose slot 2 the user renamed.
fixtures::DatabaseInfo Categories() {
    fixtures::DatabaseInfo info;
    // Bit 2 of the mask marks slot 2, "Business", as renamed; slots count from 0.
    info.appInfo = fixtures::CategoryList({"Unfiled", "Personal", "Business"}, 0b100);
    return info;
}

// Gives the fields values that the expected rows can tell apart: category 2 must come out as
// "Business", and the flags leave out the countdown so that its row says "no". In the repeat's day
// mask 0b0010010, bits 1 and 4 are set and must read as Mon and Thu, so bit 0 stands for Sunday.
fixtures::Sketch FullSketch() {
    fixtures::Sketch s{"Harbour view", fixtures::PatternBitmap(1), "Low tide at six.\nBring the big pad."};
    s.category = 2;
    s.isPrivate = true;
    s.flags = fixtures::kAlarmSet | fixtures::kLocked;
    s.alarm = fixtures::PalmSeconds(2004, 3, 1, 8, 30);
    // Stored counting from 0, shown counting from 1: this 1 is expected as "2" in the Priority
    // row.
    s.priority = 1;
    // Every 2 weeks on Monday and Thursday until 30 June 2004.
    s.repeat = fixtures::RepeatInfo(fixtures::RepeatWeekly, fixtures::PackDate(2004, 6, 30), 2, 0b0010010);
    return s;
}

// One database and what the window must show of one sketch in it. The number counts from 1. The
// rows are compared as a list, so a missing, additional or swapped row fails as much as a wrong
// value.
struct Case {
    const char* what;
    std::vector<uint8_t> database;
    int number;
    Rows rows;
};

// Each database is turned into bytes as its case is added, so a sketch can be changed and used
// again for the next case, as the Diddle one is.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"a DiddleBug sketch with every field",
                     fixtures::MakeDiddleBugDB({FullSketch()}, false, Categories()),
                     1,
                     {{"Name:", "Harbour view"},
                      {"Category:", "Business"},
                      {"Note:", "Low tide at six.\nBring the big pad."},
                      {"Alarm:", "1 Mar 2004, 08:30"},
                      {"Repeat:", "every 2 weeks on Mon, Thu until 30 Jun 2004"},
                      {"Priority:", "2"},
                      {"Private:", "yes"},
                      {"Locked:", "yes"},
                      {"Countdown:", "no"}}});

    // No alarm: neither the date nor the repeat bytes mean anything.
    fixtures::Sketch quiet{"", fixtures::PatternBitmap(2), ""};
    // Without kAlarmSet the valid date and the unknown repeat type 9 below must both give "none".
    // The garbage case has the same repeat type with the flag set and expects "unknown": the flag
    // decides whether the bytes are looked at.
    quiet.flags = fixtures::kCountdown;
    quiet.alarm = fixtures::PalmSeconds(2001, 1, 1);
    quiet.repeat = fixtures::RepeatInfo(9);
    // The full sketch stands first, so number 2 has to pick the second record; an index off by one
    // would show "Harbour view".
    cases.push_back({"an unnamed sketch without an alarm, counting down",
                     fixtures::MakeDiddleBugDB({FullSketch(), quiet}, false, Categories()),
                     2,
                     {{"Name:", "(no name)"},
                      {"Category:", "Unfiled"},
                      {"Note:", ""},
                      {"Alarm:", "none"},
                      {"Repeat:", "none"},
                      {"Priority:", "1"},
                      {"Private:", "no"},
                      {"Locked:", "no"},
                      {"Countdown:", "yes"}}});

    // What a Diddle record keeps: the picture, its category and the mark.
    fixtures::Sketch diddle{"", fixtures::PatternBitmap(3), ""};
    diddle.category = 1;
    diddle.isPrivate = true;
    cases.push_back({"a Diddle sketch", fixtures::MakeDiddleDB({diddle}, "DiddleDB", Categories()), 1,
                     {{"Name:", "(no name)"}, {"Category:", "Personal"}, {"Private:", "yes"}}});
    diddle.name = "Shopping";
    // No category list is passed here, so slot 1 has no name and its number is shown instead. With
    // the list, the case before gets "Personal" for the same slot.
    cases.push_back({"a DiddleI sketch keeps its name", fixtures::MakeDiddleDB({diddle}, "DiddleIDB"), 1,
                     {{"Name:", "Shopping"}, {"Category:", "unknown (Category 1)"}, {"Private:", "yes"}}});

    // Garbage in every field: each shown as unknown, the rest as it is.
    fixtures::Sketch garbage{"<b>bold</b> & \"quoted\"", fixtures::PatternBitmap(4), "Caf\xe9 <i>au lait</i>"};
    garbage.category = 7;  // no such category
    // Set so that the alarm and repeat values below are really read and found unusable, instead of
    // being passed over as "none".
    garbage.flags = fixtures::kAlarmSet;
    garbage.alarm = 0xFFFFFFFFu;
    garbage.priority = -3;
    garbage.repeat = fixtures::RepeatInfo(9);
    // The markup in name and note must appear letter for letter, not as formatted text. The single
    // Palm byte E9 must arrive as an e with an acute accent, which is C3 A9 in UTF-8.
    cases.push_back({"garbage fields", fixtures::MakeDiddleBugDB({garbage}, false, Categories()), 1,
                     {{"Name:", "<b>bold</b> & \"quoted\""},
                      {"Category:", "unknown (Category 7)"},
                      {"Note:", QString::fromUtf8("Caf\xC3\xA9 <i>au lait</i>")},
                      {"Alarm:", "unknown"},
                      {"Repeat:", "unknown"},
                      {"Priority:", "unknown"},
                      {"Private:", "no"},
                      {"Locked:", "no"},
                      {"Countdown:", "no"}}});

    // A record cut off before its header ends: only the list's fields.
    std::vector<uint8_t> cut = fixtures::MakePdb("DiddleBugDB", "DIDB", {std::vector<uint8_t>(12, 0)}, {}, Categories(),
                                                 {fixtures::Attributes(2, false, false)});
    // Category and privacy come from the attributes in the record list, outside the 12 bytes of
    // the record, so these two rows stay known while the fields of the header become "unknown".
    cases.push_back({"a DiddleBug record too short for its fields", cut, 1,
                     {{"Name:", "(no name)"},
                      {"Category:", "Business"},
                      {"Note:", ""},
                      {"Alarm:", "unknown"},
                      {"Repeat:", "unknown"},
                      {"Priority:", "unknown"},
                      {"Private:", "no"},
                      {"Locked:", "unknown"},
                      {"Countdown:", "unknown"}}});
    return cases;
}

// One window serves all cases, so each showSketch must replace the rows before it: the Diddle case
// with three rows follows one with nine. Each db ends with its turn of the loop, so the window may
// not go back to the previous one when the next is shown.
TEST(DetailsWindow, ShowsEachFieldAsTheRecordHoldsIt) {
    DetailsWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Case& c : Cases()) {
        const bugbmp::DatabaseDetails db = Read(c.database);
        window.showSketch("Image 1/2", &db, c.number);
        EXPECT_EQ(window.message(), QString()) << c.what;
        EXPECT_EQ(window.rows(), c.rows) << c.what;
        EXPECT_EQ(window.windowTitle(), "Details of Image 1/2") << c.what;
        // Each text whole on the screen, none cut at its end.
        window.adjustSize();
        // Lets pending layout events run; before that the labels could still have the widths of
        // the previous case.
        QTest::qWait(0);
        // Labels that are hidden or carry an object name are left out of the width check.
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->isVisible() && label->objectName().isEmpty()) {
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << c.what << ": " << label->text().toStdString();
            }
    }
}

TEST(DetailsWindow, SaysWhenThereAreNoDetails) {
    // Holds a single sketch, so number 2 in the cases below is the first one past its end.
    const bugbmp::DatabaseDetails db = Read(fixtures::MakeDiddleBugDB({FullSketch()}));
    struct Case {
        const char* what;
        std::function<void(DetailsWindow&)> show;
        QString title, message;
    };
    const Case cases[] = {
        {"no details read", [](DetailsWindow& w) { w.showSketch("Image 3/9", nullptr, 3); }, "Details of Image 3/9",
         "The database holds no details of this sketch."},
        {"a number the details lack", [&db](DetailsWindow& w) { w.showSketch("Image 2/2", &db, 2); },
         "Details of Image 2/2", "The database holds no details of this sketch."},
        {"a picture loaded alone", [](DetailsWindow& w) { w.showPictureAlone("harbour.bmp"); },
         "Details of harbour.bmp", "A picture loaded alone has no details: only a database keeps them."},
        {"no image window", [](DetailsWindow& w) { w.showNoSketch(); }, "Details", "No image window is active."},
    };
    for (const Case& c : cases) {
        DetailsWindow window;
        // Shown first with a sketch, so nothing of it may stay behind.
        window.showSketch("Image 1/1", &db, 1);
        c.show(window);
        EXPECT_EQ(window.windowTitle(), c.title) << c.what;
        EXPECT_EQ(window.message(), c.message) << c.what;
        EXPECT_EQ(window.rows(), Rows()) << c.what;
        // The full sketch has a note, so a note view that was merely hidden and not emptied would
        // fail here.
        EXPECT_EQ(window.noteView()->toPlainText(), QString()) << c.what;
    }
}

// A note of several kB and many lines: whole, wrapped at the window's
// width, read-only, and what a person selects with the keyboard copies.
TEST(DetailsWindow, LongNoteIsWrappedSelectableAndCopyable) {
    std::string note;
    for (int line = 1; line <= 100; ++line)
        note += "Line " + std::to_string(line) + " of the notes, long enough to wrap in a narrow window\n";
    fixtures::Sketch s{"Notes", fixtures::PatternBitmap(1), note};
    const bugbmp::DatabaseDetails db = Read(fixtures::MakeDiddleBugDB({s}));
    // The loop makes 6092 characters: 59 plus the digits of the number for each of 100 lines. This
    // makes sure that the note was not cut on its way through the database, before the window is
    // tested with it.
    ASSERT_GT(db.sketches.at(0).note.size(), 5000u);

    DetailsWindow window;
    window.showSketch("Image 1/1", &db, 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPlainTextEdit* view = window.noteView();
    EXPECT_EQ(view->toPlainText(), QString::fromStdString(note));
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Narrow: every line of the note is wider than the window.
    window.resize(window.minimumSizeHint().width(), window.height());
    QTest::qWait(0);
    // Precondition of the wrap check: in a wide view the first line, 59 characters long, could fit
    // on one row and the count below would be 1.
    ASSERT_LT(view->viewport()->width(), view->fontMetrics().horizontalAdvance(QString(75, QLatin1Char('x'))));
    // A block is one line of the note; its layout counts the rows that wrapping made of it.
    EXPECT_GT(view->document()->firstBlock().layout()->lineCount(), 1) << "the first line wrapped";

    // Emptied first, so the text found later can only come from the copy below.
    QGuiApplication::clipboard()->clear();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(note));
    // Everything is still selected from Ctrl+A, so in an editable view this one key would replace
    // the whole note.
    QTest::keyClick(view, Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(view->toPlainText(), QString::fromStdString(note)) << "typing changes nothing";
}

// The picture's tool tip: its name and category, or the name alone where
// the category says nothing.
TEST(SketchToolTip, NamesTheSketchAndItsCategory) {
    // sketches[i] is number i + 1 in the cases below.
    std::vector<fixtures::Sketch> sketches = fixtures::PatternSketches(5);
    sketches[0].name = "Harbour view";
    sketches[0].category = 2;
    sketches[1].name = "Shopping";  // Unfiled
    sketches[2].name = "";
    // Has a category with a name, yet its tip must stay empty: without a sketch name there is no
    // tip.
    sketches[2].category = 1;
    sketches[3].name = "Hills";
    // The tip leaves such a category out, whereas the window's row would say "unknown (Category
    // 9)".
    sketches[3].category = 9;  // a slot the list leaves unused
    sketches[4].name = "<b>x</b>";
    sketches[4].category = 3;
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Personal", "Business", "<i>Caf\xe9</i>"}, 0b1100);
    const bugbmp::DatabaseDetails db = Read(fixtures::MakeDiddleBugDB(sketches, false, info));
    // The same sketches without a category list: slot 2 has no name here, so the tip falls back to
    // the sketch's name.
    const bugbmp::DatabaseDetails noList = Read(fixtures::MakeDiddleBugDB(sketches));
    struct Case {
        // Passed in beside the details, so there is a name to show even when db is null or lacks
        // the number, as in the last two cases.
        QString name;  // the listing's
        const bugbmp::DatabaseDetails* db;
        int number;
        QString tip;
    };
    const Case cases[] = {
        {"Harbour view", &db, 1, "Harbour view (Business)"},
        {"Shopping", &db, 2, "Shopping"},
        {"", &db, 3, ""},
        {"Hills", &db, 4, "Hills"},
        {"<b>x</b>", &db, 5, QString::fromUtf8("<b>x</b> (<i>Caf\xC3\xA9</i>)")},
        {"Harbour view", &noList, 1, "Harbour view"},
        {"Harbour view", nullptr, 1, "Harbour view"},
        {"Harbour view", &db, 6, "Harbour view"},  // a number the details lack
    };
    // The expected tips hold the markup as plain characters, in the sketch's name and in the
    // category's.
    for (const Case& c : cases) EXPECT_EQ(SketchToolTipText(c.name, c.db, c.number), c.tip) << c.number;
}

// Beside the window it describes: on its right where the screen has room,
// else on its left; always on the screen.
TEST(DetailsWindow, StandsBesideTheWindowOnTheScreen) {
    DetailsWindow window;
    window.showNoSketch();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Settles the size first, since the width measured next decides on which side there is room.
    window.adjustSize();
    const int width = window.frameGeometry().width();
    // The rectangles below take up 210 pixels from the screen's edge, 10 of gap and 200 of width;
    // 300 leaves some spare for a distance between the windows.
    ASSERT_LT(width + 300, screen.width()) << "the screen has room for both";

    const QRect left(screen.left() + 10, screen.top() + 40, 200, 220);
    window.placeBeside(left);
    EXPECT_GT(window.frameGeometry().left(), left.right()) << "to the right";
    EXPECT_EQ(window.frameGeometry().top(), left.top());

    // Ends 11 pixels before the screen's right edge, too little for the window, so it has to go to
    // the left.
    const QRect right(screen.right() - 210, screen.top() + 40, 200, 220);
    window.placeBeside(right);
    EXPECT_LT(window.frameGeometry().right(), right.left()) << "to the left";

    // As wide as the screen, so neither side is free, and its top is so near the bottom that
    // taking it over would push the window off the screen: both directions need correcting.
    const QRect wide(screen.left(), screen.bottom() - 5, screen.width(), 200);
    window.placeBeside(wide);
    EXPECT_TRUE(screen.contains(window.frameGeometry())) << "no room beside: still on the screen";
}

}  // namespace
