// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt dialogs behind the seam, driven as a person would.
#include "platform/filedialog.h"
#include "services/file_dialogs.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>

namespace {

// A failed ASSERT leaves only this helper, not the test that called it. An existing file of that
// name would be emptied.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Runs drive on the file dialog once it is up.
void WhenDialogOpens(std::function<void(QFileDialog*)> drive) {
    // Call this before the function that opens the dialog, since that one blocks until the dialog
    // closes. The timer waits in the queue and fires inside the dialog's own event loop. The
    // lambda keeps a copy of drive, because the parameter is gone by then.
    QTimer::singleShot(0, [drive] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        drive(dialog);
    });
}

// Types a name into the name box.
void TypeName(QFileDialog* dialog, const QString& name) {
    // This is the object name inside Qt's own widget dialog. A native system dialog has no such
    // child, and the check below would fail.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// Presses Open or Save.
void PressAccept(QFileDialog* dialog) {
    // The button is found by its role, so the same helper serves Open and Save whatever the label
    // says. The click returns only after everything it set off, including a question the dialog
    // asks.
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) b->click();
}

// Presses Open or Save; a dialog that does not take the name is
// cancelled, so the test ends and reports what it saw.
void AcceptOrCancel(QFileDialog* dialog) {
    PressAccept(dialog);
    // A dialog that took the name is hidden by now. One still visible would keep its event loop
    // running and the test would never return.
    if (dialog->isVisible()) dialog->reject();
}

// Names the dialog lists in its current folder.
QStringList ListedNames(QFileDialog* dialog) {
    // Without a view the result is a text that matches no expected listing, so the comparison
    // fails with a readable reason instead of a crash.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!view) return {QStringLiteral("<no view>")};
    QStringList names;
    QAbstractItemModel* shown = view->model();
    // The model holds the whole file system tree, so rows are counted below the view's root, which
    // is the folder on show.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < shown->rowCount(root); ++row)
        names << shown->index(row, 0, root).data().toString();
    // The sort compares character codes, capitals before small letters: DIDDLEDB.PDB,
    // DiddleBugDB.pdb, README, notes.txt. Expected lists must be written in that order.
    names.sort();
    return names;
}

// The folder is read on a thread of its own: lets the dialog work until
// it lists what is expected (or plainly never will), then tells what it
// lists.
QStringList ListingOnceRead(QFileDialog* dialog, const QStringList& expected) {
    // The wait ends as soon as the listing matches and gives up after 20 seconds, so a wrong
    // listing makes the test slow but does not hang it.
    QElapsedTimer patience;
    patience.start();
    while (ListedNames(dialog) != expected && patience.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more round lets changes still in the queue arrive, so that a listing which matched only
    // for a moment is not reported as final.
    QCoreApplication::processEvents();
    return ListedNames(dialog);
}

// The filters' names as the dialog shows them.
QStringList ShownFilters(QFileDialog* dialog) {
    auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo) return {QStringLiteral("<no filter box>")};
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    return shown;
}

// Gives each test a fresh folder with two databases in different letter case, a text file and a
// name without a dot. The space in the folder's name is part of what is tested.
class QtFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/Palm Backup");
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const char* name : {"DiddleBugDB.pdb", "DIDDLEDB.PDB", "notes.txt", "README"})
            Touch(folder + QLatin1Char('/') + QString::fromLatin1(name));
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(QtFileDialogTest, OpenShowsTheFirstFilterMatchingNamesInAnyCase) {
    // The patterns are all in small letters while the files are not, so the listing below shows
    // that letter case is ignored.
    const QStringList filters = {
        DialogFilter("All Diddle/DiddleBug databases",
                     "diddledb.pdb doodledb.pdb diddleidb.pdb diddlebugdb.pdb"),
        DialogFilter("DiddleBug databases", "diddlebugdb.pdb")};

    // The dialog exists only while the call runs, so the lambda copies what it sees into these
    // variables and the checks follow once the call has returned.
    QString filterChosen, title;
    QStringList shown, listed;
    WhenDialogOpens([&](QFileDialog* dialog) {
        filterChosen = dialog->selectedNameFilter();
        shown = ShownFilters(dialog);
        title = dialog->windowTitle();
        listed = ListingOnceRead(
            dialog, {QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb")});
        TypeName(dialog, QStringLiteral("DiddleBugDB.pdb"));
        AcceptOrCancel(dialog);
    });

    // The empty title makes the dialog use its own, "Open". The result is the full path, not just
    // the typed name.
    EXPECT_EQ(QtOpenDialog(QString(), folder, filters), folder + QStringLiteral("/DiddleBugDB.pdb"));
    EXPECT_EQ(filterChosen, "All Diddle/DiddleBug databases");  // the first
    EXPECT_EQ(shown, (QStringList{"All Diddle/DiddleBug databases", "DiddleBug databases"}));
    EXPECT_EQ(title, QStringLiteral("Open"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb")}));
}

// "*.*" of Windows is written "*": every name, with or without a dot. The
// name shown keeps its own text.
TEST_F(QtFileDialogTest, AllFilesMatchesNamesWithoutADotToo) {
    QStringList shown, listed;
    WhenDialogOpens([&](QFileDialog* dialog) {
        shown = ShownFilters(dialog);
        listed = ListingOnceRead(dialog, {QStringLiteral("DIDDLEDB.PDB"),
                                          QStringLiteral("DiddleBugDB.pdb"),
                                          QStringLiteral("README"), QStringLiteral("notes.txt")});
        // Cancelling must give an empty string, which is how a caller tells it from a chosen file.
        dialog->reject();
    });

    EXPECT_EQ(QtOpenDialog(QString(), folder,
                           {DialogFilter("All Files (*.*)", "*"), DialogFilter("Bitmaps (*.bmp)", "*.bmp")}),
              QString());  // cancelled
    EXPECT_EQ(shown, (QStringList{"All Files (*.*)", "Bitmaps (*.bmp)"}));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DIDDLEDB.PDB"), QStringLiteral("DiddleBugDB.pdb"),
                                   QStringLiteral("README"), QStringLiteral("notes.txt")}));
}

TEST_F(QtFileDialogTest, SaveProposesTheNameAndAddsNoExtension) {
    auto* owner = new QWidget;
    owner->show();
    owner->activateWindow();
    // The dialog takes the active window as its parent, so the owner has to be active before the
    // dialog opens; showing it alone does not guarantee that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));

    QString proposed, title, shownFolder;
    QWidget* parent = nullptr;
    WhenDialogOpens([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        title = dialog->windowTitle();
        shownFolder = dialog->directory().absolutePath();
        parent = dialog->parentWidget();
        // Choosing the *.bmp filter is the case where an extension would most likely be added;
        // "picture" must still come back without one.
        dialog->selectNameFilter(dialog->nameFilters().at(1));  // Bitmaps
        name->setText(QStringLiteral("picture"));
        AcceptOrCancel(dialog);
    });

    EXPECT_EQ(QtSaveDialog(QStringLiteral("Keep this sketch"), folder,
                           {DialogFilter("All files (*.*)", "*"), DialogFilter("Bitmaps (*.bmp)", "*.bmp")},
                           QStringLiteral("12.bmp")),
              folder + QStringLiteral("/picture"));
    EXPECT_EQ(proposed, QStringLiteral("12.bmp"));
    EXPECT_EQ(title, QStringLiteral("Keep this sketch"));
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(parent, owner) << "the active window owns the dialog";
    delete owner;
}

TEST_F(QtFileDialogTest, SaveAsksBeforeReplacingAnExistingFile) {
    bool asked = false;
    bool stillOpenAfterNo = false;
    QString title;
    WhenDialogOpens([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        TypeName(dialog, QStringLiteral("notes.txt"));
        // The question runs its own event loop inside the click below, so its answer has to be
        // queued before the click. Queued after it, nobody would press No and the test would hang.
        QTimer::singleShot(0, [&] {
            auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = question != nullptr;
            if (question) question->button(QMessageBox::No)->click();
        });
        PressAccept(dialog);  // the question comes up inside
        // No must lead back to the file dialog with nothing chosen. It is then cancelled, which is
        // why the call returns an empty string.
        stillOpenAfterNo = dialog->isVisible();
        dialog->reject();
    });

    EXPECT_EQ(QtSaveDialog(QString(), folder, {DialogFilter("All files (*.*)", "*")}, QString()),
              QString());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_EQ(title, QStringLiteral("Save As"));
}

TEST_F(QtFileDialogTest, APathLongerThanTheSystemTakesIsToldAndTheDialogAsksAgain) {
    // With the guard set, the message is recorded in test.messages, where the checks below read
    // it.
    TestSeam test;
    SeamGuard guard(&test);
    // Folders that do not exist yet, each name short, the whole too long.
    QString tooLong;
    while (tooLong.size() < PATH_MAX) tooLong += QStringLiteral("sketches/");
    // With a PATH_MAX of 4096 the loop stops after 456 folders, 4104 characters, and the name
    // makes it 4109. No single part is longer than 8 letters, so only the total length can be
    // refused.
    tooLong += QStringLiteral("n.bmp");

    int opened = 0;
    WhenDialogOpens([&](QFileDialog* dialog) {
        ++opened;
        // The dialog comes back after the message: then a short name.
        WhenDialogOpens([&](QFileDialog* again) {
            ++opened;
            TypeName(again, QStringLiteral("n.bmp"));
            AcceptOrCancel(again);
        });
        TypeName(dialog, tooLong);
        // The steps for the second dialog are queued before this click, because the save call
        // opens that dialog itself without returning here.
        PressAccept(dialog);
    });

    EXPECT_EQ(QtSaveDialog(QString(), folder, {DialogFilter("Bitmaps (*.bmp)", "*.bmp")}, QString()),
              folder + QStringLiteral("/n.bmp"));
    // Exactly two: the refused name brings the dialog back once, and the short name ends it.
    EXPECT_EQ(opened, 2);
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_TRUE(test.messages[0].prompt.contains(folder + QStringLiteral("/") + tooLong))
        << test.messages[0].prompt.left(300).toStdString();
    // PATH_MAX counts the closing NUL, so a path may have one byte less: 4095 where PATH_MAX is
    // 4096.
    EXPECT_TRUE(test.messages[0].prompt.contains("(at most " + QString::number(PATH_MAX - 1) + " bytes)"));
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

}  // namespace
