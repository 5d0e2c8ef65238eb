// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style with the bars' overflow arrows read on first
// use: each arrow looks as the style Qt chose draws it, and the main
// window comes up without reading an image.
#include "support/main_window_test.h"

#include "resources/pictures.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Whether an image-format plug-in of Qt's is mapped into this process.
bool ImageFormatPluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("/imageformats/");
}

// Every size and look of an icon, as images to compare.
QList<QImage> Looks(const QIcon& icon) {
    QList<QImage> looks;
    for (const QSize& size : icon.availableSizes())
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            looks << icon.pixmap(size, 1.0, mode).toImage();
    return looks;
}

}  // namespace

class StartWithoutImages : public MainWindowTest {};

// The main window, built and shown as at start, reads no image: the first
// read would load every image-format plug-in.
TEST_F(StartWithoutImages, MainWindowLoadsNoImageFormatPlugin) {
    if (ImageFormatPluginLoaded()) GTEST_SKIP() << "an earlier test of this process read an image";
    UseStyleWithPicturesOnDemand();
    Load();
    ASSERT_TRUE(form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->menuBar()->isVisible());
    EXPECT_FALSE(ImageFormatPluginLoaded());
    // The control: a read loads them, so the check above can see one.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_TRUE(ImageFormatPluginLoaded());
}

namespace {

class PicturesOnDemand : public ::testing::Test {
protected:
    void SetUp() override {
        // The style Qt chose, seen before the wrapper is set up (unless an
        // earlier test of this process did).
        static const QString chosen = [] {
            const auto* set = qobject_cast<QProxyStyle*>(QApplication::style());
            return set ? set->baseStyle()->name() : QApplication::style()->name();
        }();
        UseStyleWithPicturesOnDemand();
        wrapper = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_TRUE(wrapper);
        ASSERT_FALSE(chosen.isEmpty());
        own.reset(QStyleFactory::create(chosen));
        ASSERT_TRUE(own);
    }
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    QProxyStyle* wrapper = nullptr;
    // The style Qt chose, as it is without the wrapper.
    std::unique_ptr<QStyle> own;
};

}  // namespace

TEST_F(PicturesOnDemand, IsTheApplicationsStyleOverTheOneQtChose) {
    EXPECT_EQ(wrapper->baseStyle()->name(), own->name());
    EXPECT_EQ(wrapper->baseStyle()->metaObject()->className(), own->metaObject()->className());
    // Set up twice: the same style stays, not a wrapper of the wrapper.
    UseStyleWithPicturesOnDemand();
    EXPECT_EQ(QApplication::style(), wrapper);
}

// Each arrow, asked for with and without an option and in both directions,
// and each picture of a window's system menu, has the sizes and pixels of
// the style's own.
TEST_F(PicturesOnDemand, PicturesLookAsTheStylesOwn) {
    struct Case {
        QStyle::StandardPixmap picture;
        Qt::LayoutDirection direction;
        bool withOption;
    };
    const Case cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight, false},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight, true},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft, false},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft, true},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight, false},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight, true},
        {QStyle::SP_TitleBarMenuButton, Qt::LeftToRight, false},
        {QStyle::SP_TitleBarNormalButton, Qt::LeftToRight, false},
        {QStyle::SP_TitleBarMinButton, Qt::LeftToRight, false},
        {QStyle::SP_TitleBarMaxButton, Qt::LeftToRight, false},
        {QStyle::SP_TitleBarCloseButton, Qt::RightToLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << ", right to left "
                                        << (c.direction == Qt::RightToLeft) << ", option " << c.withOption);
        QGuiApplication::setLayoutDirection(c.withOption ? Qt::LeftToRight : c.direction);
        QStyleOption option;
        option.direction = c.direction;
        const QStyleOption* given = c.withOption ? &option : nullptr;
        const QIcon expected = own->standardIcon(c.picture, given);
        const QIcon arrow = QApplication::style()->standardIcon(c.picture, given);
        // The direction counts when the icon is made, not when it is drawn.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        ASSERT_FALSE(expected.isNull());
        EXPECT_FALSE(arrow.isNull());
        EXPECT_EQ(arrow.availableSizes(), expected.availableSizes());
        const QList<QImage> looks = Looks(expected);
        ASSERT_FALSE(looks.isEmpty());
        EXPECT_EQ(Looks(arrow), looks);
        // Drawn into a rectangle, as a painter draws an icon.
        auto painted = [](const QIcon& icon) {
            QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            icon.paint(&p, QRect(4, 4, 16, 16));
            return image;
        };
        EXPECT_EQ(painted(arrow), painted(expected));
    }
}

// Other pictures are the style's own, at once.
TEST_F(PicturesOnDemand, OtherPicturesAreTheStylesOwn) {
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_TitleBarContextHelpButton, QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(picture);
        const QIcon expected = own->standardIcon(picture);
        const QIcon given = QApplication::style()->standardIcon(picture);
        EXPECT_EQ(given.availableSizes(), expected.availableSizes());
        EXPECT_EQ(Looks(given), Looks(expected));
    }
}

// A window's system menu shows the style's own pictures, made when needed.
TEST_F(PicturesOnDemand, SystemMenuShowsTheStylesPictures) {
    QMdiArea area;
    auto* window = area.addSubWindow(new QWidget);
    ASSERT_TRUE(window->systemMenu());
    const QList<QStyle::StandardPixmap> expected = {QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton,
                                                    QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarCloseButton};
    QList<QList<QImage>> shown;
    for (QAction* a : window->systemMenu()->actions())
        if (!a->icon().isNull()) shown << Looks(a->icon());
    QList<QList<QImage>> ownLooks;
    for (QStyle::StandardPixmap picture : expected) ownLooks << Looks(own->standardIcon(picture));
    EXPECT_EQ(shown, ownLooks);
}

// Every window shows the one picture the style read for the first: one
// icon, by its key, for each picture and direction, and another for the
// other direction.
TEST_F(PicturesOnDemand, WindowsShareThePicturesReadOnce) {
    QMdiArea area;
    auto* first = area.addSubWindow(new QWidget);
    auto* second = area.addSubWindow(new QWidget);
    auto keys = [](QMdiSubWindow* window) {
        QList<qint64> k;
        for (QAction* a : window->systemMenu()->actions())
            if (!a->icon().isNull()) k << a->icon().cacheKey();
        return k;
    };
    ASSERT_EQ(keys(first).size(), 4);
    EXPECT_EQ(keys(second), keys(first));
    EXPECT_EQ(second->windowIcon().cacheKey(), first->windowIcon().cacheKey());
    QStyle* style = QApplication::style();
    QStyleOption left, right;
    left.direction = Qt::LeftToRight;
    right.direction = Qt::RightToLeft;
    const QIcon leftArrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &left);
    EXPECT_EQ(style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &left).cacheKey(),
              leftArrow.cacheKey());
    const QIcon rightArrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &right);
    EXPECT_NE(rightArrow.cacheKey(), leftArrow.cacheKey());
    EXPECT_EQ(Looks(rightArrow), Looks(own->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &right)));
}

// A bar too narrow for its buttons shows the overflow arrow, read then.
TEST_F(PicturesOnDemand, OverflowButtonShowsTheArrow) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("bar"));
    for (int i = 0; i < 12; ++i) bar->addAction(QString::number(i));
    window.resize(120, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_TRUE(overflow);
    ASSERT_TRUE(overflow->isVisible());
    QStyleOption option;
    option.initFrom(overflow);
    const QIcon expected = own->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    EXPECT_EQ(Looks(overflow->icon()), Looks(expected));
}
