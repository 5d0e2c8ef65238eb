// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/about_dialog.h"
#include "about/owner_dialog.h"
#include "about/help.h"
#include "app/build_info.h"
#include "platform/designed_sizes.h"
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

// Searches the children at every depth by object name and type. The result is null when either
// does not match, so a caller that uses it unchecked relies on the box having that control.
template <class T = QWidget>
T* Control(const QWidget* box, const char* name) {
    return box->findChild<T*>(QString::fromLatin1(name));
}

// The expected corners follow from owner and screen. In "NearTheBottomRightCorner" x is 800 + 4 =
// 804, past 960 - 260 = 700, so the About box goes to 700; y is 660 + 23 = 683, past 720 - 98 =
// 622, so it goes to 622. OwnerDialog counts from there: 700 + 4 = 704 fits, but 622 + 23 = 645 is
// past 720 - 78 = 642.
struct PlacementCase {
    const char* name;
    QPoint owner;  // the owner's top-left corner
    QSize screen;
    QPoint about;  // where the About box goes
    QPoint ownerBox;  // where OwnerDialog goes, opened from that About box
};

// Cases show by name in test listings.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Neither box is shown, so the positions compared are those the constructors set. The screen size
// and the main window's corner must therefore be in place before the boxes are made.
TEST_P(Placement, BelowAndRightOfTheOwnerWithinTheBottomRightEdges) {
    const PlacementCase& c = GetParam();
    TestSeam test;
    SeamGuard guard(&test);
    test.screenSize = c.screen;
    QWidget mainWindow;
    mainWindow.move(c.owner);

    AboutDialog about(&mainWindow);
    // Its owner is the About box, so it starts from that box's corrected corner, not from the main
    // window's.
    OwnerDialog owner(&about);

    EXPECT_EQ(about.pos(), c.about);
    EXPECT_EQ(owner.pos(), c.ownerBox);
}

// At the default resolution: the About box is 260 x 98 pixels, the owner
// picture's window 113 x 78, each placed 4 right and 23 down of its owner.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"Ordinary", {100, 100}, {960, 720}, {104, 123}, {108, 146}},
        PlacementCase{"MaximizedOwner", {0, 0}, {960, 720}, {4, 23}, {8, 46}},
        PlacementCase{"NearTheBottomRightCorner", {800, 660}, {960, 720},
                      {960 - 260, 720 - 98}, {704, 720 - 78}},
        PlacementCase{"OnlyTheRightEdge", {900, 20}, {960, 720}, {960 - 260, 43}, {704, 66}},
        // No correction towards the top or the left edge.
        PlacementCase{"ScreenSmallerThanTheBox", {0, 0}, {200, 80}, {200 - 260, 80 - 98},
                      {-56, 80 - 78}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layouts put every control where it was drawn.
TEST(AboutBoxLayout, TheControlsStandWhereTheyWereDrawn) {
    using namespace Designed;
    TestSeam test;
    SeamGuard guard(&test);
    QWidget mainWindow;
    AboutDialog about(&mainWindow);
    OwnerDialog owner(&about);
    about.show();
    owner.show();
    // One control: the box it belongs to, its object name and the rectangle it was designed with.
    struct Place {
        const QWidget* box;
        const char* name;
        DesignedRect designed;
    };
    const Place places[] = {
        {&about, "icon", kAboutIcon},       {&about, "nameLabel", kAboutName},
        {&about, "linkLabel", kAboutLink},  {&about, "licenceLabel", kAboutLicence},
        {&about, "mailLabel", kAboutMail},  {&about, "okButton", kAboutOk},
        {&owner, "picture", kOwnerPicture},
    };
    for (const Place& p : places) {
        QWidget* w = Control(p.box, p.name);
        // Stops the test at a missing control, since the lines below use the pointer.
        ASSERT_NE(w, nullptr) << p.name;
        // Mapped to the box because pos() counts from the direct parent, which need not be the box
        // itself.
        const QPoint corner = w->mapTo(p.box, QPoint(0, 0));
        EXPECT_EQ(corner, p.designed.pixels().topLeft()) << p.name;
        EXPECT_EQ(w->size(), p.designed.size()) << p.name;
    }
    EXPECT_EQ(about.size(), kAboutDialog.pixels());
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(owner.size(), kOwnerDialog.pixels());
    EXPECT_EQ(owner.minimumSize(), owner.maximumSize());
    EXPECT_EQ(Control<QPushButton>(&about, "okButton")->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(Control<QPushButton>(&about, "okButton")->isDefault());
    // The mask drops the vertical bits, so only left or right is compared.
    EXPECT_EQ(Control<QLabel>(&about, "nameLabel")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(Control<QLabel>(&about, "mailLabel")->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
}

// Each test gets a fresh box over a main window. The order of the members matters: the seam and
// its guard come first, so they are there while the box is made and go only after it.
class AboutBoxTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test's body, so the tests may use ok without checking it.
    void SetUp() override {
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ok = Control<QPushButton>(&box, "okButton");
        ASSERT_NE(ok, nullptr);
        ASSERT_EQ(box.focusWidget(), ok);
    }

    // Presses key on OK; tells whether the owner picture came up, and
    // closes it by a click on the picture.
    bool OwnerPictureOpensOn(char key, Qt::KeyboardModifiers modifiers) {
        bool opened = false;
        // Queued before the key is pressed, because a modal picture can hold up keyClick until it
        // closes; the check then runs from the picture's own event loop. It writes to locals by
        // reference, so it must have run before this function returns.
        QTimer::singleShot(0, &box, [&] {
            auto* owner = qobject_cast<OwnerDialog*>(QApplication::activeModalWidget());
            if (!owner) return;
            opened = true;
            ownerTitle = owner->windowTitle();
            auto* picture = Control<QLabel>(owner, "picture");
            if (!picture) return;
            ownerPicture = picture->pixmap().size();
            QTest::mouseClick(picture, Qt::LeftButton);
            ownerStayedOpen = owner->isVisible();
            // A picture that outlived the click is closed here, so that it cannot keep the test
            // waiting; ownerStayedOpen still reports it.
            if (ownerStayedOpen) owner->reject();
        });
        QTest::keyClick(ok, key, modifiers);
        QCoreApplication::processEvents();  // lets the check run when nothing opened
        return opened;
    }

    TestSeam test;
    SeamGuard guard{&test};
    QWidget mainWindow;
    AboutDialog box{&mainWindow};
    QPushButton* ok = nullptr;
    QString ownerTitle;
    QSize ownerPicture;
    bool ownerStayedOpen = false;
};

// The refused keys come first, while no picture has opened yet, and the accepted one last.
TEST_F(AboutBoxTest, OnlyTheCapitalTriggerLetterOpensTheOwnerPicture) {
    const char capital = TriggerLetter().toLatin1();
    // Both the lower-case sum below and the choice of Shift for the capital hold only for A to Z.
    ASSERT_TRUE(capital >= 'A' && capital <= 'Z');
    // Keeps the distance from the start of the alphabet: 'D' is 3 after 'A', which gives 'd', 3
    // after 'a'.
    const char lower = static_cast<char>(capital - 'A' + 'a');
    // A capital that is sure to differ from the trigger letter, so Shift with a wrong letter is
    // tried too.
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

// Return is the key of the main block, Enter that of the number pad. Every pass shows the box
// again, as the one before closed it, and puts the focus back on OK.
TEST_F(AboutBoxTest, EnterAndEscBothClose) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        box.show();
        ok->setFocus();
        ASSERT_TRUE(box.isVisible());
        QTest::keyClick(ok, key);
        EXPECT_FALSE(box.isVisible()) << "key " << key;
    }
}

TEST_F(AboutBoxTest, TheLinksOpenTheWebPageAndANewMail) {
    QTest::mouseClick(Control<QLabel>(&box, "linkLabel"), Qt::LeftButton);
    QTest::mouseClick(Control<QLabel>(&box, "mailLabel"), Qt::LeftButton);

    // Exactly one call for each click, in the order of the clicks; the entries below may be read
    // only when both are there.
    ASSERT_EQ(test.shellCalls.size(), 2u);
    EXPECT_EQ(test.shellCalls[0].verb, QStringLiteral("Open"));
    EXPECT_EQ(test.shellCalls[0].file, WebPage());
    EXPECT_EQ(test.shellCalls[1].verb, QStringLiteral("Open"));
    // The whole mailbox follows the scheme, name first and the address in angle brackets, just as
    // the label shows it.
    EXPECT_EQ(test.shellCalls[1].file, QStringLiteral("mailto:") + ContactName() +
                                           QStringLiteral(" <") + ContactEmail() +
                                           QStringLiteral(">"));
    EXPECT_EQ(Control<QLabel>(&box, "mailLabel")->text(),
              ContactName() + QStringLiteral(" <") + ContactEmail() + QStringLiteral(">"));
    EXPECT_EQ(Control<QLabel>(&box, "linkLabel")->text(), WebPage());
    EXPECT_EQ(Control<QLabel>(&box, "nameLabel")->text(), QStringLiteral("Skribbon for Linux v2.05"));
    EXPECT_TRUE(test.messages.empty());
    EXPECT_TRUE(box.isVisible());
}

// The licence is stated in full words, readable: inside the box, clear of
// the other controls, and its lines fit the label.
TEST_F(AboutBoxTest, StatesTheLicenceWithoutCoveringTheOtherControls) {
    auto* licence = Control<QLabel>(&box, "licenceLabel");
    ASSERT_NE(licence, nullptr);
    EXPECT_EQ(licence->text(), QStringLiteral("Skribbon is free software under the GNU General "
                                              "Public License, version 3 or later."));
    EXPECT_EQ(licence->textFormat(), Qt::PlainText);
    EXPECT_TRUE(licence->isVisible());
    // The label's rectangle is moved into the box's coordinates before the comparison, and must
    // lie in it completely.
    EXPECT_TRUE(box.rect().contains(QRect(licence->mapTo(&box, QPoint(0, 0)), licence->size())));
    for (const char* name : {"icon", "nameLabel", "linkLabel", "mailLabel", "okButton"}) {
        QWidget* other = Control(&box, name);
        ASSERT_NE(other, nullptr) << name;
        // Rectangles that merely touch do not intersect; one shared pixel is enough to fail.
        EXPECT_FALSE(QRect(licence->mapTo(&box, QPoint(0, 0)), licence->size())
                         .intersects(QRect(other->mapTo(&box, QPoint(0, 0)), other->size())))
            << name;
    }
    // Measures the text wrapped at the label's present width. The height of 10000 is only ample
    // room, so the result is the height the lines really need.
    const QRect needed = QFontMetrics(licence->font())
                             .boundingRect(QRect(0, 0, licence->width(), 10000), Qt::TextWordWrap,
                                           licence->text());
    EXPECT_LE(needed.height(), licence->height());
    // A lower limit for the font, so that the text cannot be made to fit by shrinking it beyond
    // reading.
    EXPECT_GE(licence->font().pointSizeF(), 6.0);
}

// On a desktop without an opener the links say so, each naming its
// address, as View says it of a picture.
TEST(AboutBoxLinks, WithoutAnOpenerAMessageNamesTheAddress) {
    // Passes the call on to Seam's own implementation, so that the real search for an opener runs,
    // while the messages are still recorded by TestSeam.
    struct ThroughTheShell : TestSeam {
        bool OpenWithDesktop(QWidget* owner, const QString& verb, const QString& target) override {
            return Seam::OpenWithDesktop(owner, verb, target);
        }
    } test;
    SeamGuard guard(&test);
    QTemporaryDir emptyBin;
    ASSERT_TRUE(emptyBin.isValid());
    // PATH belongs to the whole process, so the old value is kept for the tests that follow.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toUtf8());  // no xdg-open
    QWidget mainWindow;
    AboutDialog box(&mainWindow);
    box.show();

    QTest::mouseClick(Control<QLabel>(&box, "linkLabel"), Qt::LeftButton);
    QTest::mouseClick(Control<QLabel>(&box, "mailLabel"), Qt::LeftButton);
    // Restored before the first check on the results, because a failing ASSERT leaves the test at
    // once.
    qputenv("PATH", oldPath);

    const QString mail =
        QStringLiteral("mailto:") + ContactName() + QStringLiteral(" <") + ContactEmail() + ">";
    ASSERT_EQ(test.messages.size(), 2u);
    EXPECT_EQ(test.messages[0].prompt, "No program could open the address\n\"" + WebPage() +
                                           "\".\n\nPlease install a web browser, or choose "
                                           "one in the settings of your desktop.");
    // The advice depends on the address: a mail program for "mailto:", a web browser for the page
    // above.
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

// ShowAboutBox returns only once the box is closed, so a timer set beforehand looks at the box and
// clicks OK from inside its event loop. What it saw is kept in locals, as the box may be gone by
// the time they are compared.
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
        // Without a box the locals keep their first values, and the checks at the end fail.
        if (!box) return;
        caption = box->windowTitle();
        owner = box->parentWidget();
        modal = box->isModal();
        Control<QPushButton>(box, "okButton")->click();
    });

    ShowAboutBox(&mainWindow);

    EXPECT_EQ(caption, QStringLiteral("About Skribbon"));
    EXPECT_EQ(owner, &mainWindow);
    EXPECT_TRUE(modal);
}

}  // namespace
