// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/setup_dialog.h"
#include "app/startup.h"
#include "mainwindow/main_window.h"
#include "platform/environment.h"
#include "platform/twips.h"
#include "support/test_seam.h"
#include "app/app_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace apptest;

namespace {

const QString kEmptyMessage = QStringLiteral("Please enter the path of the \"BugBMP\" exe-file.");
const QString kWrongMessage = QStringLiteral("Could not find \"bugbmp.exe\" on your system.");

class SetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ClearSettings();
        // As the start-up leaves them for the main window.
        Session start;
        start.setWorkDir(TempFolder() + QStringLiteral("/~skribbon"));
        start.setCommandInterpreter(CommandInterpreterPath());
        converter = dir.path() + QStringLiteral("/Tools/BugBMP.exe");
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/Tools")));
        ASSERT_TRUE(WriteFile(converter));
        test.screenTwips = QSize(14400, 10800);
        dialog = AskForConverter(start);
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    void TearDown() override { CloseAllWindows(); }

    // The dialog is still there and waits for a path.
    bool StillAsking() const { return dialog && dialog->isVisible() && !VisibleWindow<MainWindow>(); }

    QTemporaryDir dir;
    QString converter;
    TestSeam test;
    SeamGuard guard{&test};
    QPointer<SetupDialog> dialog;
};

// The window manager minimises it anyway (the state change it reports):
// the program's only window comes back at once, with what was typed.
TEST_F(SetupDialogTest, MinimisedItComesBack) {
    QTest::keyClicks(dialog->TxtBugBmp, QStringLiteral("/some/where"));
    for (int round = 0; round < 2; ++round) {
        dialog->setWindowState(dialog->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(dialog->isMinimized());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog && !dialog->isMinimized(); }, 5000))
            << "round " << round;
        EXPECT_TRUE(StillAsking());
    }
    EXPECT_EQ(dialog->TxtBugBmp->text(), QStringLiteral("/some/where"));
}

TEST_F(SetupDialogTest, OpensCentredWithAnEmptyFocusedTextBox) {
    // (14400 - 4005) / 2 and (10800 - 1365) / 2 twips.
    EXPECT_NEAR(dialog->pos().x(), TwipsToPixelsX(5198), 1);
    EXPECT_NEAR(dialog->pos().y(), TwipsToPixelsY(4718), 1);
    EXPECT_EQ(dialog->size(), QSize(TwipsToPixelsX(4005), TwipsToPixelsY(1365)));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Skribbon"));
    EXPECT_TRUE(dialog->TxtBugBmp->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), dialog->TxtBugBmp);
}

TEST_F(SetupDialogTest, OkWithoutAPathAsksThenBrowsesAndFocusesTheButton) {
    dialog->BtnOk->click();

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
    EXPECT_TRUE(dialog->TxtBugBmp->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), dialog->BtnBugBmp);
    EXPECT_TRUE(StillAsking());
}

TEST_F(SetupDialogTest, AWrongNameAsksAgainAndTakesTheBrowsedPathAsItIs) {
    const QString other = dir.path() + QStringLiteral("/Tools/convert.exe");
    ASSERT_TRUE(WriteFile(other));
    const QString browsed = dir.path() + QStringLiteral("/Tools/BugBMP.exe");
    for (const QString& typed : {other, dir.path() + QStringLiteral("/gone/bugbmp.exe")}) {
        test.messages.clear();
        test.dialogAnswers = {browsed};
        dialog->TxtBugBmp->setText(typed);

        dialog->BtnOk_Click();

        ASSERT_EQ(test.messages.size(), 1u);
        EXPECT_EQ(test.messages[0].prompt, kWrongMessage);
        EXPECT_EQ(dialog->TxtBugBmp->text(), browsed);
        EXPECT_EQ(dialog->focusWidget(), dialog->BtnBugBmp);
        EXPECT_TRUE(StillAsking());
    }
    EXPECT_TRUE(Setting(QStringLiteral("BugBmpPath")).isEmpty());
}

TEST_F(SetupDialogTest, ClickingOkTrimsTheTextThenStoresItAndOpensTheMainWindow) {
    QTest::keyClicks(dialog->TxtBugBmp, QStringLiteral("  ") + converter + QStringLiteral("  "));

    QTest::mouseClick(dialog->BtnOk, Qt::LeftButton);

    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ShownSession().converter(), converter);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_NE(VisibleWindow<MainWindow>(), nullptr);
}

TEST_F(SetupDialogTest, ARelativePathIsStoredWhole) {
    // The converter runs with the work directory as its current folder, so
    // a path relative to where Skribbon started would not find it there.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    dialog->TxtBugBmp->setText(QStringLiteral("Tools/BugBMP.exe"));
    QTest::keyClick(dialog->TxtBugBmp, Qt::Key_Return);
    QDir::setCurrent(before);

    EXPECT_TRUE(test.messages.empty());
    EXPECT_EQ(ShownSession().converter(), converter);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
}

TEST_F(SetupDialogTest, LeavingTheTextBoxTrimsOnlyTheBlanks) {
    dialog->TxtBugBmp->setFocus();
    dialog->TxtBugBmp->setText(QStringLiteral("  /Some/Path With Blanks/BugBMP.exe \t "));

    dialog->BtnBugBmp->setFocus();

    // Letter case and tabs stay; only spaces at both ends go.
    EXPECT_EQ(dialog->TxtBugBmp->text(), QStringLiteral("/Some/Path With Blanks/BugBMP.exe \t"));
}

TEST_F(SetupDialogTest, EnterRunsOkWithTheTextExactlyAsTyped) {
    // With the blanks it names no file: Enter must not trim first.
    QTest::keyClicks(dialog->TxtBugBmp, QStringLiteral(" ") + converter);
    QTest::keyClick(dialog->TxtBugBmp, Qt::Key_Return);
    ASSERT_EQ(test.prompts(), std::vector<QString>{kWrongMessage});

    // Without them it is taken exactly as typed.
    dialog->TxtBugBmp->setFocus();
    dialog->TxtBugBmp->setText(converter);
    QTest::keyClick(dialog->TxtBugBmp, Qt::Key_Enter);
    EXPECT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), converter);
    EXPECT_NE(VisibleWindow<MainWindow>(), nullptr);
}

TEST_F(SetupDialogTest, EscRunsOkAndDoesNotClose) {
    QTest::keyClick(dialog->TxtBugBmp, Qt::Key_Escape);

    EXPECT_EQ(test.prompts(), std::vector<QString>{kEmptyMessage});
    EXPECT_EQ(test.dialogs.size(), 1u);
    EXPECT_TRUE(StillAsking());
}

TEST_F(SetupDialogTest, TheCloseBoxEndsSkribbonWithNothingStored) {
    Store(QStringLiteral("BugBmpPath"), QStringLiteral("/earlier/bugbmp.exe"));
    dialog->TxtBugBmp->setText(converter);

    // The close box is the last window closing: the event loop ends.
    QTimer::singleShot(0, dialog, [this] { dialog->close(); });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(Setting(QStringLiteral("BugBmpPath")), QStringLiteral("/earlier/bugbmp.exe"));
    EXPECT_TRUE(ShownSession().converter().isEmpty());
    EXPECT_TRUE(VisibleWindows().empty());
}

TEST_F(SetupDialogTest, ASettingsStoreThatCannotBeWrittenStopsWithAMessage) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Skribbon"),
                    QStringLiteral("Skribbon"));
    const QString file = store.fileName();
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    dialog->TxtBugBmp->setText(converter);

    dialog->BtnOk_Click();

    QDir(file).removeRecursively();
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(test.messages[0].prompt.contains(file));
    EXPECT_TRUE(VisibleWindows().empty());
}

}  // namespace
