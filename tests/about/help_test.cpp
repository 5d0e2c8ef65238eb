// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Documentation: the guide beside the program in Skribbon's own
// text window, which needs no text editor on the desktop.
#include "about/help.h"
#include "platform/textwindow.h"
#include "support/test_seam.h"
#include "support/text_windows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks how the guide is shown by calling ShowDocumentation() against a program folder made for
// each test. A test first writes skribbon.txt there, or leaves it out, then makes the call, and
// then looks at two places: the text windows now open, and the messages and program starts the
// seam has recorded. Windows outlive a test body, so TearDown deletes what is left and the next
// test counts from none.
class DocumentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + QStringLiteral("/Skribbon Program");
        ASSERT_TRUE(QDir().mkpath(exeDir));
        // The guide is looked for in the seam's folder, not beside the test binary; the failure
        // text below quotes this same path.
        test.exeDir = exeDir;
    }
    void TearDown() override {
        for (TextWindow* t : OpenTextWindows()) delete t;
    }
    // The QFile closes on return, so the text is on disk before the test asks for the window. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void WriteGuide(const QByteArray& text) {
        QFile guide(exeDir + QStringLiteral("/skribbon.txt"));
        ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write(text);
    }
    QTemporaryDir dir;
    QString exeDir;
    TestSeam test;
    // Declared after the seam it points to: members go in reverse order, so the guard ends first.
    SeamGuard guard{&test};
};

TEST_F(DocumentationTest, TheGuideOpensInATextWindowOfItsOwn) {
    // The last line is 344 characters long, 44 of words and 300 of x, which gives NoWrap something
    // to matter for.
    const QByteArray text = "Skribbon\n========\n\nA line much longer than any window is wide, " +
                            QByteArray(300, 'x') + "\n";
    WriteGuide(text);

    ShowDocumentation();

    ASSERT_EQ(OpenTextWindows().size(), 1u);
    TextWindow* w = OpenTextWindows().front();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("skribbon.txt - Skribbon"));
    EXPECT_EQ(w->toPlainText(), QString::fromUtf8(text));
    EXPECT_TRUE(w->isReadOnly());
    EXPECT_EQ(w->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Fixed width by the glyphs themselves: QFontInfo::fixedPitch() is false
    // for some monospace fonts (Noto Sans Mono).
    const QFontMetricsF metrics(w->font());
    // Without this, a font that reports no width for either letter would pass the comparison below
    // as 0 == 0.
    EXPECT_GT(metrics.horizontalAdvance(QLatin1Char('i')), 0);
    EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
              metrics.horizontalAdvance(QLatin1Char('W')))
        << QFontInfo(w->font()).family().toStdString();
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(test.messages.empty());
    EXPECT_TRUE(test.starts.empty()) << "no outside program";

    // F1 again: the same window, not a second one.
    ShowDocumentation();
    EXPECT_EQ(OpenTextWindows().size(), 1u);

    // Typing changes nothing; Esc closes it.
    QTest::keyClicks(w, "abc");
    EXPECT_EQ(w->toPlainText(), QString::fromUtf8(text));
    // Esc destroys the window, which would leave w dangling; the QPointer turns null instead.
    QPointer<TextWindow> gone = w;
    QTest::keyClick(w, Qt::Key_Escape);
    // No event loop runs here, so a deferred delete has to be delivered by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST_F(DocumentationTest, EachFileHasAWindowOfItsOwn) {
    WriteGuide("guide\n");
    const QString other = dir.path() + QStringLiteral("/~sk_temp.out");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bugbmp: not a Palm database\n");
    }
    ShowDocumentation();
    ASSERT_TRUE(ShowTextWindow(other));
    ASSERT_EQ(OpenTextWindows().size(), 2u);
    QStringList titles;
    for (TextWindow* t : OpenTextWindows()) titles << t->windowTitle();
    // The order of the open windows is not under test. Sorted by character code, "s" comes before
    // "~".
    titles.sort();
    EXPECT_EQ(titles, QStringList({"skribbon.txt - Skribbon", "~sk_temp.out - Skribbon"}));
}

TEST_F(DocumentationTest, AGuideThatCannotBeReadIsNamed) {
    ShowDocumentation();  // no skribbon.txt beside the program

    EXPECT_TRUE(OpenTextWindows().empty());
    // ASSERT, because the lines below index messages[0].
    ASSERT_EQ(test.messages.size(), 1u);
    EXPECT_EQ(test.messages[0].title, QStringLiteral("Skribbon"));
    EXPECT_EQ(test.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(test.messages[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(test.messages[0].prompt, QStringLiteral("Skribbon could not read the file\n\"") +
                                           exeDir + QStringLiteral("/skribbon.txt\"."));
}

}  // namespace
