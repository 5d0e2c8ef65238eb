// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Find Sketch, Find Next / Previous and Go to Sketch, and
// Database > Properties, on a database whose sketches carry names, notes
// and categories: the sets they open, the window made active, what the
// status bar says, and what the properties show.
#include "mainwindow/main_window_fixture.h"

#include "mainwindow/properties_dialog.h"
#include "mainwindow/sketch_search.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

namespace {

TEST(SketchSearch, CaseAccentsAndBlanksAsAPersonTypesThem) {
    const QStringList names = {"Café au lait", "HARBOUR view", "Ærø", "Straße", "", "plain"};
    const QStringList notes = {"", "", "", "", "low tide\n  at  six", ""};
    struct Case {
        const char* query;
        QList<int> found;
    };
    const Case cases[] = {
        {"cafe", {1}},           {"CAFÉ AU", {1}},       {"harbour", {2}},
        {"Harbour View", {2}},   {"tide at six", {5}},   {"  tide   at ", {5}},
        {"straße", {4}},         {"nothing", {}},        {"", {}},
        {"   ", {}},             {"a", {1, 2, 4, 5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchingSketches(QString::fromUtf8(c.query), 7, names, notes), c.found) << c.query;
}

// Answers the next input dialog with text (or a number), or cancels it.
void AnswerInput(const QString& text, bool accept = true, QString* label = nullptr) {
    QTimer::singleShot(0, [text, accept, label] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (label) *label = dialog->labelText();
        if (dialog->inputMode() == QInputDialog::IntInput) dialog->setIntValue(text.toInt());
        else dialog->setTextValue(text);
        if (accept) dialog->accept();
        else dialog->reject();
    });
}

class FindTest : public MainWindowFixture {
protected:
    // 20 sketches in sets of 6; a few with notes, in categories.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MainWindowFixture::SetUp());
        SetInnerSize(7700, 5700);
        std::vector<fixtures::Sketch> sketches = fixtures::PatternSketches(22);
        sketches[2].name = "Caf\xe9 corner";
        sketches[8].note = "Low tide at the\nharbour, six o'clock";
        sketches[8].category = 1;
        sketches[14].name = "Harbour view";
        sketches[14].category = 1;
        sketches[19].note = "the old HARBOUR wall";
        sketches[19].category = 2;
        sketches[19].isPrivate = true;
        sketches[20].deleted = true;
        sketches[21].deleted = true;
        fixtures::DatabaseInfo info;
        info.appInfo = fixtures::CategoryList({"Unfiled", "Harbour", "<b>Hills</b>"}, 0b110);
        info.created = fixtures::PalmSeconds(2003, 5, 17, 9, 0);
        info.modified = fixtures::PalmSeconds(2004, 3, 1, 8, 30);
        db = WriteDatabase("palm/diddlebugdb.pdb", fixtures::MakeDiddleBugDB(sketches, false, info));
        seam.dialogAnswers = {db};
        Press(form, "actionOpenDatabase");
        ASSERT_EQ(form->session().imageCount(), 20);
    }

    int ActiveNumber() const {
        auto* f = qobject_cast<ImageWindow*>(form->activeImageWindow());
        return f ? f->ImageNumber() : 0;
    }

    QString db;
};

TEST_F(FindTest, FindsByNameAndNoteAcrossSetsAndGoesRound) {
    AnswerInput("harbour");
    Press(form, "actionFindSketch");
    EXPECT_EQ(Captions(), SetCaptions(7, 12, 20));  // sketch 9, by its note
    EXPECT_EQ(ActiveNumber(), 9);
    EXPECT_EQ(StatusText(form), "Sketch 9 holds \"harbour\" (1 of 3).");

    Press(form, "actionFindNext");
    EXPECT_EQ(Captions(), SetCaptions(13, 18, 20));  // 15, by its name
    EXPECT_EQ(ActiveNumber(), 15);
    Press(form, "actionFindNext");
    EXPECT_EQ(ActiveNumber(), 20);
    EXPECT_EQ(StatusText(form), "Sketch 20 holds \"harbour\" (3 of 3).");
    Press(form, "actionFindNext");  // round to the first
    EXPECT_EQ(ActiveNumber(), 9);
    Press(form, "actionFindPrevious");
    EXPECT_EQ(ActiveNumber(), 20);
    // Paging goes on from the set shown.
    Press(form, "actionPreviousSet");
    RunPostedCommands();
    EXPECT_EQ(Captions(), SetCaptions(13, 18, 20));

    // An accent typed or not.
    AnswerInput("CAFE");
    Press(form, "actionFindSketch");
    EXPECT_EQ(ActiveNumber(), 3);
    EXPECT_EQ(Captions(), SetCaptions(1, 6, 20));
}

TEST_F(FindTest, NoMatchSaysSoAndChangesNothing) {
    AnswerInput("harbour");
    Press(form, "actionFindSketch");
    ASSERT_EQ(ActiveNumber(), 9);
    const QStringList captions = Captions();

    AnswerInput("<i>lighthouse</i>");
    Press(form, "actionFindSketch");
    EXPECT_EQ(StatusText(form), "No sketch's name or note holds \"<i>lighthouse</i>\".");
    EXPECT_EQ(Captions(), captions);
    EXPECT_EQ(ActiveNumber(), 9);
    // The search before goes on.
    Press(form, "actionFindNext");
    EXPECT_EQ(ActiveNumber(), 15);

    // Cancelled: nothing at all.
    const QString status = StatusText(form);
    AnswerInput("x", false);
    Press(form, "actionFindSketch");
    EXPECT_EQ(StatusText(form), status);
    EXPECT_EQ(ActiveNumber(), 15);
}

TEST_F(FindTest, GoToSketchOpensItsSetAndActivatesIt) {
    QString label;
    AnswerInput("17", true, &label);
    Press(form, "actionGoToSketch");
    EXPECT_EQ(label, "Sketch number (1 to 20):");
    EXPECT_EQ(Captions(), SetCaptions(13, 18, 20));
    EXPECT_EQ(ActiveNumber(), 17);
    // In the open set, a closed window opens again.
    Images()[1]->close();  // 14
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AnswerInput("14");
    Press(form, "actionGoToSketch");
    EXPECT_EQ(Captions(), SetCaptions(13, 18, 20));
    EXPECT_EQ(ActiveNumber(), 14);
}

TEST_F(FindTest, PropertiesShowTheDatabaseItsCountsCategoriesAndDates) {
    ASSERT_TRUE(On(form, "actionShowProperties"));
    Press(form, "actionShowProperties");
    PropertiesDialog* dialog = form->Properties();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    const QList<std::pair<QString, QString>> rows = {
        {"Name:", "DiddleBugDB"},
        {"Kind:", "DiddleBug sketches"},
        {"File:", db},
        {"Size:", QString::number(QFileInfo(db).size()) + " bytes"},
        {"Sketches:", "20 (0 damaged, 2 deleted)"},
        {"Categories:", "Unfiled: 17\nHarbour: 2\n<b>Hills</b>: 1"},
        {"Created:", "2003-05-17 09:00"},
        {"Modified:", "2004-03-01 08:30"},
        {"Backed up:", "unknown"},
    };
    EXPECT_EQ(dialog->Rows(), rows);
    // A hostile name is shown as the characters it is.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->text().contains("<b>")) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }

    // Another extraction closes it: it told of the database before.
    QPointer<PropertiesDialog> open = dialog;
    Press(form, "actionViewDatabase");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull() || !open->isVisible());
    EXPECT_TRUE(On(form, "actionShowProperties"));
}

}  // namespace
