// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_dialog.h"
#include "startup/program.h"
#include "mainwindow/main_window.h"
#include "platform/environment.h"
#include "platform/designed_sizes.h"
#include "support/test_seam.h"
#include "app/app_support.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace apptest;

namespace {

// Drives the dialog that asks for the converter's path, from Program::askForConverter() to its
// end: a stored path and the main window, or a close with nothing stored. Each test starts with
// cleared settings and an active dialog, fills the text box and then uses OK, Enter, Esc or the
// close box. Results are read from the messages and file dialogs the seam recorded, the stored
// BugBmpPath and the windows on screen. How the text box is left matters, since losing the focus
// trims its text and Enter does not.
const QString kEmptyMessage = QStringLiteral("Please enter the path of the \"BugBMP\" exe-file.");
// Shown for a path that names no file and for an existing file with another name. Letter case is
// no fault: the tests below get BugBMP.exe accepted.
const QString kWrongMessage = QStringLiteral("Could not find \"bugbmp.exe\" on your system.");

// The seam and its guard are declared before the program and the dialog pointer, so Program is
// destroyed while the seam is still in place.
class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The store outlasts a single test; a path left by an earlier one would spoil the checks
        // that nothing was stored.
        ClearSettings();
        // As the start-up leaves them for the main window.
        Session start;
        start.setWorkDir(TempFolder() + QStringLiteral("/~skribbon"));
        start.setCommandInterpreter(CommandInterpreterPath());
        converter = dir.path() + QStringLiteral("/Tools/BugBMP.exe");
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Tools")));
        // One byte is content enough: this file is accepted below for its name and for being
        // there.
        ASSERT_TRUE(WriteFile(converter));
        // Has to be set before the dialog opens, because its centred position is worked out from
        // this size.
        test.screenSize = QSize(960, 720);
        dialog = program.askForConverter(start);
        dialog->activateWindow();
        // Focus events arrive only in an active window, and the trimming depends on them.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        path = dialog->findChild<QLineEdit*>(QStringLiteral("pathEdit"));
        browse = dialog->findChild<QPushButton*>(QStringLiteral("browseButton"));
        ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
        // Stops here if a control is missing, before a test follows a null pointer.
        ASSERT_TRUE(path && browse && ok);
    }
    // Closes the main window as well as the dialog, and delivers their deferred deletes before the
    // next test.
    void TearDown() override { CloseAllWindows(); }

    // The dialog is still there and waits for a path.
    bool StillAsking() const { return dialog && dialog->isVisible() && !VisibleWindow<MainWindow>(); }

    QTemporaryDir dir;
    QString converter;
    TestSeam test;
    SeamGuard guard{&test};
    Program program;
    // The dialog goes away once a path is accepted; the pointer then turns null, which
    // StillAsking() checks for.
    QPointer<SetupDialog> dialog;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
    QPushButton* ok = nullptr;
};

// The window manager minimises it anyway (the state change it reports):
// the program's only window comes back at once, with what was typed.
TEST_F(SetupDialogTest, MinimisedItComesBack) {
    QTest::keyClicks(path, QStringLiteral("/some/where"));
    // A second round shows that coming back is not a one-time matter.
    for (int round = 0; round < 2; ++round) {
        dialog->setWindowState(dialog->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(dialog->isMinimized());
        // The dialog is still minimised right after the state change, as the line above asserts,
        // so its return has to be waited for.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog && !dialog->isMinimized(); }, 5000))
            << "round " << round;
        EXPECT_TRUE(StillAsking());
    }
    EXPECT_EQ(path->text(), QStringLiteral("/some/where"));
}

TEST_F(SetupDialogTest, OpensCentredWithAnEmptyFocusedTextBox) {
    // The dialog's 267 x 91 pixels in the middle of the screen's 960 x 720.
    const QSize size = Designed::kSetupDialog.pixels();
    // (960 - 267) / 2 is 346.5 and (720 - 91) / 2 is 314.5; the tolerance of 1 accepts rounding
    // either way.
    EXPECT_NEAR(dialog->pos().x(), (960 - size.width()) / 2.0, 1);
    EXPECT_NEAR(dialog->pos().y(), (720 - size.height()) / 2.0, 1);
    EXPECT_EQ(dialog->size(), size);
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Skribbon"));
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), path);
}

// The layouts put every control where it was drawn, with its texts, and
// Tab goes through them in the drawn order.
TEST_F(SetupDialogTest, TheControlsStandWhereTheyWereDrawn) {
    using namespace Designed;
    // The path, browse and label places are given relative to the frame, so its corner is added to
    // get dialog coordinates. The frame and OK are already in them.
    const QPoint frameCorner = kSetupFrame.pixels().topLeft();
    struct Place {
        const char* name;
        QRect designed;  // in the dialog
    };
    const Place places[] = {
        {"frame", kSetupFrame.pixels()},
        {"pathEdit", kSetupPath.pixels().translated(frameCorner)},
        {"browseButton", kSetupBrowse.pixels().translated(frameCorner)},
        {"okButton", kSetupOk.pixels()},
    };
    for (const Place& p : places) {
        auto* w = dialog->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(w, nullptr) << p.name;
        // mapTo() gives the place in the dialog whatever the control's parent is, so one
        // comparison serves all four.
        EXPECT_EQ(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()), p.designed) << p.name;
    }
    // The label may give up the pixel by which it was drawn into the
    // path's row.
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("pathLabel"));
    ASSERT_NE(label, nullptr);
    const QRect labelPlace = kSetupLabel.pixels().translated(frameCorner);
    EXPECT_EQ(label->mapTo(dialog, QPoint(0, 0)), labelPlace.topLeft());
    EXPECT_EQ(label->width(), labelPlace.width());
    EXPECT_NEAR(label->height(), labelPlace.height(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("Path of the BugBMP exe-file (bugbmp.exe):"));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    EXPECT_TRUE(dialog->findChild<QGroupBox*>(QStringLiteral("frame"))->title().isEmpty());
    EXPECT_EQ(browse->text(), QStringLiteral("..."));
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(browse->isDefault());

    // Starts with the control that has the focus and adds one for each of three Tabs. The fourth
    // entry is the path again, which shows that the order wraps round.
    std::vector<QWidget*> order{dialog->focusWidget()};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        order.push_back(dialog->focusWidget());
    }
    EXPECT_EQ(order, (std::vector<QWidget*>{path, browse, ok, path}));
}

TEST_F(SetupDialogTest, OkWithoutAPathAsksThenBrowsesAndFocusesTheButton) {
    // No answer is set for the file dialog, so it counts as cancelled. click() does not move the
    // focus, so the focus on "..." afterwards comes from the refusal.
    ok->click();

    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].prompt, kEmptyMessage);
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    ASSERT_EQ(test.dialogs.size(), 1u);
    const TestSeam::Dialog& request = test.dialogs[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filters, QStringList{"BugBMP exe-file (bugbmp.exe) (bugbmp.exe)"});
    EXPECT_EQ(request.folder, QString());
    EXPECT_EQ(request.title, QString());
    // Cancelled: the box stays empty, the focus is on "...".
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), browse);
    EXPECT_TRUE(StillAsking());
}

// The first path exists but has the wrong name; the second has the right name in a folder that is
// not there. The browsed path only fills the text box: nothing is stored and no main window opens
// until OK is used again.
TEST_F(SetupDialogTest, AWrongNameAsksAgainAndTakesTheBrowsedPathAsItIs) {
    const QString other = dir.path() + QStringLiteral("/Tools/convert.exe");
    ASSERT_TRUE(WriteFile(other));
    const QString browsed = dir.path() + QStringLiteral("/Tools/BugBMP.exe");
    for (const QString& typed : {other, dir.path() + QStringLiteral("/gone/bugbmp.exe")}) {
        test.messages.clear();
        test.dialogAnswers = {browsed};
        path->setText(typed);

        ok->click();

        ASSERT_EQ(test.messages.size(), 1u);
        EXPECT_EQ(test.messages[0].prompt, kWrongMessage);
        EXPECT_EQ(path->text(), browsed);
        EXPECT_EQ(dialog->focusWidget(), browse);
        EXPECT_TRUE(StillAsking());
    }
    EXPECT_TRUE(Setting(QStringLiteral("BugBmpPath")).isEmpty());
}

TEST_F(SetupDialogTest, ClickingOkTrimsTheTextThenStoresItAndOpensTheMainWindow) {
    QTest::keyClicks(path, QStringLiteral("  ") + converter + QStringLiteral("  "));

    // A real click moves the focus to OK first, which trims the two blanks at each end, and only
    // then runs it. ok->click() would skip that step.
    QTest::mouseClick(ok, Qt::LeftButton);

    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ShownSession().converter(), converter);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
    // The accepted dialog is deleted later, not at once, so the event must be delivered before the
    // pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_NE(VisibleWindow<MainWindow>(), nullptr);
}

TEST_F(SetupDialogTest, ARelativePathIsStoredWhole) {
    // The converter runs with the work directory as its current folder, so
    // a path relative to where Skribbon started would not find it there.
    const QString before = QDir::currentPath();
    // Makes Tools/BugBMP.exe name the converter made in SetUp, whose full path is what must be
    // stored.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    path->setText(QStringLiteral("Tools/BugBMP.exe"));
    QTest::keyClick(path, Qt::Key_Return);
    // Put back before the checks, so that later tests do not start in this folder. The key press
    // has been handled in full by now.
    QDir::setCurrent(before);

    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ShownSession().converter(), converter);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
}

TEST_F(SetupDialogTest, LeavingTheTextBoxTrimsOnlyTheBlanks) {
    path->setFocus();
    // Trimming from the right takes the last blank and stops at the tab, so the blank before the
    // tab stays as well.
    path->setText(QStringLiteral("  /Some/Path With Blanks/BugBMP.exe \t "));

    browse->setFocus();

    // Letter case and tabs stay; only spaces at both ends go.
    EXPECT_EQ(path->text(), QStringLiteral("/Some/Path With Blanks/BugBMP.exe \t"));
}

TEST_F(SetupDialogTest, EnterRunsOkWithTheTextExactlyAsTyped) {
    // With the blanks it names no file: Enter must not trim first.
    QTest::keyClicks(path, QStringLiteral(" ") + converter);
    // The focus is still in the text box when OK runs, so the leading blank is part of the path
    // that is looked up.
    QTest::keyClick(path, Qt::Key_Return);
    ASSERT_EQ(test.prompts(), std::vector<QString>{kWrongMessage});

    // Without them it is taken exactly as typed.
    path->setFocus();
    // The refusal moved the focus to "...", hence the setFocus() before this. Setting the text
    // replaces the one with the blank.
    path->setText(converter);
    // The keypad's Enter this time, where the first try used Return; both must run OK. The message
    // count below stays at 1, so this one raised no complaint.
    QTest::keyClick(path, Qt::Key_Enter);
    EXPECT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
}

// A QDialog normally closes on Esc. Here Esc acts like OK, so the empty text box brings the
// message and then the file dialog.
TEST_F(SetupDialogTest, EscRunsOkAndDoesNotClose) {
    QTest::keyClick(path, Qt::Key_Escape);

    EXPECT_EQ(test.prompts(), std::vector<QString>{kEmptyMessage});
    EXPECT_EQ(test.dialogs.size(), 1u);
    EXPECT_TRUE(StillAsking());
}

TEST_F(SetupDialogTest, TheCloseBoxEndsSkribbonWithNothingStored) {
    Store(QStringLiteral("BugBmpPath"), QStringLiteral("/earlier/bugbmp.exe"));
    // A path that OK would accept, so the check that the earlier value survives shows that closing
    // does not store it.
    path->setText(converter);

    // The close box is the last window closing: the event loop ends.
    QTimer::singleShot(0, dialog, [this] { dialog->close(); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), QStringLiteral("/earlier/bugbmp.exe"));
    EXPECT_TRUE(ShownSession().converter().isEmpty());
    EXPECT_TRUE(VisibleWindows().empty());
}

TEST_F(SetupDialogTest, ASettingsStoreThatCannotBeWrittenStopsWithAMessage) {
    // Used only to learn where the settings file lies; nothing is written through it.
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Skribbon"),
                    QStringLiteral("Skribbon"));
    const QString file = store.fileName();
    QFile::remove(file);
    // A folder now stands where the settings file belongs, so writing it fails whatever rights the
    // user has.
    ASSERT_TRUE(QDir().mkpath(file));
    path->setText(converter);

    ok->click();

    // Removed before the first ASSERT, which could otherwise leave the folder in the way of later
    // tests.
    QDir(file).removeRecursively();
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(test.messages[0].prompt.contains(file));
    // The dialog is gone too, and no main window opens with a path that could not be stored.
    EXPECT_TRUE(VisibleWindows().empty());
}

}  // namespace
