// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_dialog.h"
#include "about/owner_dialog.h"
#include "about/help.h"
#include "app/build_info.h"
#include "platform/twips.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QPoint PixelsAt(QPoint twips) {
    return QPoint(TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y()));
}

struct PlacementCase {
    const char* name;
    QPoint ownerTwips;  // the owner's top-left corner
    QSize screenTwips;
    QPoint aboutTwips;  // where the About box goes
    QPoint ownerBoxTwips;  // where OwnerDialog goes, opened from that About box
};

// Cases show by name in test listings.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, BelowAndRightOfTheOwnerWithinTheBottomRightEdges) {
    const PlacementCase& c = GetParam();
    TestSeam test;
    SeamGuard guard(&test);
    test.screenTwips = c.screenTwips;
    QWidget mainWindow;
    mainWindow.move(PixelsAt(c.ownerTwips));

    AboutDialog about(&mainWindow);
    OwnerDialog owner(&about);

    EXPECT_EQ(about.pos(), PixelsAt(c.aboutTwips));
    EXPECT_EQ(owner.pos(), PixelsAt(c.ownerBoxTwips));
}

// 15 twips make a pixel at the default resolution, so all values are
// multiples of 15.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"Ordinary", {1500, 1500}, {14400, 10800}, {1560, 1845}, {1620, 2190}},
        PlacementCase{"MaximizedOwner", {0, 0}, {14400, 10800}, {60, 345}, {120, 690}},
        PlacementCase{"NearTheBottomRightCorner", {12000, 9900}, {14400, 10800},
                      {14400 - 3900, 10800 - 1470}, {10560, 10800 - 1170}},
        PlacementCase{"OnlyTheRightEdge", {13500, 300}, {14400, 10800}, {14400 - 3900, 645},
                      {10560, 990}},
        // No correction towards the top or the left edge.
        PlacementCase{"ScreenSmallerThanTheBox", {0, 0}, {3000, 1200}, {3000 - 3900, 1200 - 1470},
                      {-840, 1200 - 1170}}),
    [](const auto& info) { return std::string(info.param.name); });

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ASSERT_EQ(box.focusWidget(), box.OK);
    }

    // Presses key on OK; tells whether the owner picture came up, and
    // closes it by a click on the picture.
    bool OwnerPictureOpensOn(char key, Qt::KeyboardModifiers modifiers) {
        bool opened = false;
        QTimer::singleShot(0, &box, [&] {
            auto* owner = qobject_cast<OwnerDialog*>(QApplication::activeModalWidget());
            if (!owner) return;
            opened = true;
            ownerTitle = owner->windowTitle();
            ownerPicture = owner->Image1->pixmap().size();
            QTest::mouseClick(owner->Image1, Qt::LeftButton);
            ownerStayedOpen = owner->isVisible();
            if (ownerStayedOpen) owner->reject();
        });
        QTest::keyClick(box.OK, key, modifiers);
        QCoreApplication::processEvents();  // lets the check run when nothing opened
        return opened;
    }

    TestSeam test;
    SeamGuard guard{&test};
    QWidget mainWindow;
    AboutDialog box{&mainWindow};
    QString ownerTitle;
    QSize ownerPicture;
    bool ownerStayedOpen = false;
};

TEST_F(AboutBoxTest, OnlyTheCapitalTriggerLetterOpensTheOwnerPicture) {
    const char capital = TriggerLetter().toLatin1();
    ASSERT_TRUE(capital >= 'A' && capital <= 'Z');
    const char lower = static_cast<char>(capital - 'A' + 'a');
    const char other = capital == 'Q' ? 'R' : 'Q';

    EXPECT_FALSE(OwnerPictureOpensOn(lower, Qt::NoModifier));
    EXPECT_FALSE(OwnerPictureOpensOn(other, Qt::ShiftModifier));
    EXPECT_TRUE(box.isVisible());

    ASSERT_TRUE(OwnerPictureOpensOn(capital, Qt::ShiftModifier));
    EXPECT_EQ(ownerTitle, QStringLiteral("Skribbon"));
    EXPECT_EQ(ownerPicture, QSize(99, 64));
    // The click closed only the picture; the About box stays.
    EXPECT_FALSE(ownerStayedOpen);
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, EnterAndEscBothClose) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        box.show();
        box.OK->setFocus();
        ASSERT_TRUE(box.isVisible());
        QTest::keyClick(box.OK, key);
        EXPECT_FALSE(box.isVisible()) << "key " << key;
    }
}

TEST_F(AboutBoxTest, TheLinksOpenTheWebPageAndANewMail) {
    QTest::mouseClick(box.LabelLink, Qt::LeftButton);
    QTest::mouseClick(box.LabelMail, Qt::LeftButton);

    ASSERT_EQ(test.shellCalls.size(), 2u);
    EXPECT_EQ(test.shellCalls[0].verb, QStringLiteral("Open"));
    EXPECT_EQ(test.shellCalls[0].file, WebPage());
    EXPECT_EQ(test.shellCalls[1].verb, QStringLiteral("Open"));
    EXPECT_EQ(test.shellCalls[1].file, QStringLiteral("mailto:") + ContactName() +
                                           QStringLiteral(" <") + ContactEmail() +
                                           QStringLiteral(">"));
    EXPECT_EQ(box.LabelMail->text(),
              ContactName() + QStringLiteral(" <") + ContactEmail() + QStringLiteral(">"));
    EXPECT_EQ(box.LabelLink->text(), WebPage());
    EXPECT_EQ(box.LabelName->text(), QStringLiteral("Skribbon for Linux v2.05"));
    EXPECT_TRUE(test.messages.empty());
    EXPECT_TRUE(box.isVisible());
}

// The licence is stated in full words, readable: inside the box, clear of
// the other controls, and its lines fit the label.
TEST_F(AboutBoxTest, StatesTheLicenceWithoutCoveringTheOtherControls) {
    QLabel* licence = box.LabelLicence;
    ASSERT_NE(licence, nullptr);
    EXPECT_EQ(licence->text(), QStringLiteral("Skribbon is free software under the GNU General "
                                              "Public License, version 3 or later."));
    EXPECT_EQ(licence->textFormat(), Qt::PlainText);
    EXPECT_TRUE(licence->isVisible());
    EXPECT_TRUE(box.rect().contains(licence->geometry()));
    for (QWidget* other : std::initializer_list<QWidget*>{box.Image1, box.LabelName, box.LabelLink,
                                                          box.LabelMail, box.OK}) {
        EXPECT_FALSE(licence->geometry().intersects(other->geometry()))
            << other->objectName().toStdString();
    }
    const QRect needed = QFontMetrics(licence->font())
                             .boundingRect(QRect(0, 0, licence->width(), 10000), Qt::TextWordWrap,
                                           licence->text());
    EXPECT_LE(needed.height(), licence->height());
    EXPECT_GE(licence->font().pointSizeF(), 6.0);
}

// On a desktop without an opener the links say so, each naming its
// address, as View says it of a picture.
TEST(AboutBoxLinks, WithoutAnOpenerAMessageNamesTheAddress) {
    struct ThroughTheShell : TestSeam {
        bool OpenWithDesktop(QWidget* owner, const QString& verb, const QString& target) override {
            return Seam::OpenWithDesktop(owner, verb, target);
        }
    } test;
    SeamGuard guard(&test);
    QTemporaryDir emptyBin;
    ASSERT_TRUE(emptyBin.isValid());
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toUtf8());  // no xdg-open
    QWidget mainWindow;
    AboutDialog box(&mainWindow);
    box.show();

    QTest::mouseClick(box.LabelLink, Qt::LeftButton);
    QTest::mouseClick(box.LabelMail, Qt::LeftButton);
    qputenv("PATH", oldPath);

    const QString mail =
        QStringLiteral("mailto:") + ContactName() + QStringLiteral(" <") + ContactEmail() + ">";
    ASSERT_EQ(test.messages.size(), 2u);
    EXPECT_EQ(test.messages[0].prompt, "No program could open the address\n\"" + WebPage() +
                                           "\".\n\nPlease install a web browser, or choose "
                                           "one in the settings of your desktop.");
    EXPECT_EQ(test.messages[1].prompt, "No program could open the address\n\"" + mail +
                                           "\".\n\nPlease install a mail program, or choose "
                                           "one in the settings of your desktop.");
    for (const TestSeam::Message& m : test.messages) {
        EXPECT_EQ(m.icon, QMessageBox::Warning);
        EXPECT_EQ(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(m.title, QStringLiteral("Skribbon"));
    }
    EXPECT_TRUE(box.isVisible()) << "the box stays open";
}

TEST(ShowAboutBox, IsModalOverTheMainWindowAndReturnsWhenClosed) {
    TestSeam test;
    SeamGuard guard(&test);
    QWidget mainWindow;
    mainWindow.show();
    QString caption;
    QWidget* owner = nullptr;
    bool modal = false;
    QTimer::singleShot(0, &mainWindow, [&] {
        auto* box = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        caption = box->windowTitle();
        owner = box->parentWidget();
        modal = box->isModal();
        box->OK->click();
    });

    ShowAboutBox(&mainWindow);

    EXPECT_EQ(caption, QStringLiteral("About Skribbon"));
    EXPECT_EQ(owner, &mainWindow);
    EXPECT_TRUE(modal);
}

}  // namespace
