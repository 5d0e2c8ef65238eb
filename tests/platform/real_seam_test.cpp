// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/msgbox.h"
#include "platform/seam.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/single_instance.h"

#include "scratch.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the box looked like while it was open.
struct SeenBox {
    // Stays false if no box was ever found, which keeps an untouched SeenBox apart from one filled
    // with matching values.
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Shows a real message box and presses `press` in it once it is open (Esc
// for NoButton).
QMessageBox::StandardButton ShowAndPress(const QString& prompt, QMessageBox::Icon icon,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton press, SeenBox& seen) {
    // A std::function rather than a plain lambda, because the body has to name itself to queue
    // another try. It is held and captured by reference, which works because ShowMessage does not
    // return before the box is closed, so this frame outlives the last call.
    std::function<void()> poke;
    poke = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The first call can come before the box is up. Until the active modal widget is a
        // QMessageBox, look again every 10 ms; giving up here would leave the box open and the
        // test hanging.
        if (!box) {
            QTimer::singleShot(10, poke);
            return;
        }
        seen.shown = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.buttons = box->standardButtons();
        // A box without a default button leaves the field at NoButton.
        if (QAbstractButton* d = box->defaultButton())
            seen.defaultButton = box->standardButton(d);
        // Esc goes to the box itself, so the answer is whatever the box takes as its escape
        // button. A real button is looked up by its standard value, so `press` must be one of
        // `buttons`: button() returns null for one the box lacks.
        if (press == QMessageBox::NoButton) QTest::keyClick(box, Qt::Key_Escape);
        else box->button(press)->click();
    };
    // Queued before the call below, since that call blocks in the event loop of the box and
    // nothing after it runs until a button is pressed.
    QTimer::singleShot(0, poke);
    return ShowMessage(prompt, icon, buttons, "Skribbon");
}

TEST(RealSeam, MessageBoxIconsButtonsAndLineBreaks) {
    using B = QMessageBox;
    struct Case {
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;  // NoButton: Esc
        QMessageBox::StandardButton result;
    };
    // The Esc rows fix which button closing counts as: Ok when it stands alone, No for Yes and No,
    // Cancel as soon as there is one.
    const Case cases[] = {
        {B::Critical, B::Ok, B::Ok, B::Ok},
        {B::Warning, B::Ok, B::Ok, B::Ok},
        {B::Information, B::Ok, B::Ok, B::Ok},
        {B::NoIcon, B::Ok, B::Ok, B::Ok},
        {B::Warning, B::Ok, B::NoButton, B::Ok},
        {B::Question, B::Yes | B::No, B::Yes, B::Yes},
        {B::Question, B::Yes | B::No, B::No, B::No},
        {B::Question, B::Yes | B::No, B::NoButton, B::No},
        {B::Question, B::Yes | B::No | B::Cancel, B::No, B::No},
        {B::Question, B::Yes | B::No | B::Cancel, B::Cancel, B::Cancel},
        {B::Question, B::Yes | B::No | B::Cancel, B::NoButton, B::Cancel},
    };
    // Line ends written the Windows way still show as line breaks.
    const QString prompt = "Unexpected Error: 53\r\n\nPath to BugBMP: \r\nsend it to <skribbon@example.org>.";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "icon " << c.icon << ", buttons " << c.buttons.toInt()
                                        << ", press " << c.press);
        SeenBox seen;
        EXPECT_EQ(ShowAndPress(prompt, c.icon, c.buttons, c.press, seen), c.result);
        // Stops here if the box was never seen, as the checks below would only compare the
        // defaults of SeenBox.
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.icon, c.icon);
        EXPECT_EQ(seen.title, "Skribbon");
        EXPECT_EQ(seen.text,
                  "Unexpected Error: 53\n\nPath to BugBMP: \nsend it to <skribbon@example.org>.");
        EXPECT_EQ(seen.format, Qt::PlainText);  // "<address>" is no markup
        EXPECT_EQ(seen.buttons, c.buttons);
        if (c.buttons.testFlag(B::Yes)) {
            EXPECT_EQ(seen.defaultButton, B::Yes);
        }
    }
}

TEST(RealSeam, SettingsAreTextInTheUsersConfigFile) {
    const QString path = QString::fromUtf8("/home/T\xC3\xABmp dir/bugbmp.exe");
    Settings settings;
    // The fallback shows only while the key is absent, so the test needs a settings folder in
    // which BugBmpPath has not been stored yet.
    EXPECT_EQ(settings.text("BugBmpPath", "none"), "none");
    settings.setText("BugBmpPath", path);
    settings.setNumber("WindowWidth", 9600);
    settings.setText("_ExePath", "");
    EXPECT_EQ(settings.text("BugBmpPath"), path);
    EXPECT_EQ(settings.text("WindowWidth"), "9600");
    // A stored empty text counts as a value: the fallback is for a missing key, not for an empty
    // one.
    EXPECT_EQ(settings.text("_ExePath", "default"), "");
    EXPECT_EQ(Settings().text("BugBmpPath"), path);  // another reader sees the same store

    // All in the program's own section, nothing at the top of the file.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Skribbon", "Skribbon");
    EXPECT_EQ(raw.value("Settings/WindowWidth").toString(), "9600");
    EXPECT_FALSE(raw.contains("WindowWidth"));

    // Written through at once, where the desktop keeps per-user settings.
    EXPECT_EQ(settings.fileName(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Skribbon/Skribbon.conf");
    // Read while `settings` is still alive, so the values must have reached the disk without its
    // destructor.
    const QByteArray file =
        scratch::Read(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Skribbon/Skribbon.conf");
    EXPECT_TRUE(file.contains("[Settings]")) << file.constData();
    EXPECT_TRUE(file.contains("WindowWidth=9600")) << file.constData();
}

// Blanks around a number are allowed and an exponent is read, so "1.5e3" gives 1500. Trailing
// letters, hex, nan, inf and a value too large for a double such as "1e999" give no number at all,
// which the optional keeps apart from a stored 0.
TEST(RealSeam, StoredNumbersAreFiniteNumbersOrNone) {
    const struct {
        const char* stored;
        std::optional<double> read;
    } cases[] = {
        {"9600", 9600},   {" -15\t", -15}, {"1.5e3", 1500},       {"", std::nullopt},
        {"12abc", std::nullopt}, {"0x10", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt},   {"1e999", std::nullopt},
    };
    Settings settings;
    for (const auto& c : cases) {
        settings.setText("WindowTop", QString::fromLatin1(c.stored));
        EXPECT_EQ(settings.number("WindowTop"), c.read) << "stored \"" << c.stored << "\"";
    }
}

TEST(RealSeam, CommandLineAfterTheProgramName) {
    // The test main hands the application no arguments of its own.
    EXPECT_EQ(seam().CommandLine(), "");
    EXPECT_EQ(seam().ExecutableDir(), QCoreApplication::applicationDirPath());
}

QString LockPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/skribbon.lock";
}

TEST(RealSeam, InstanceLockOfACrashedOwnerIsTakenOver) {
    // A child takes the lock and dies without giving it back.
    const QString path = LockPath();
    // A lock file left from before would make the takeover below prove nothing.
    ASSERT_FALSE(QFile::exists(path));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(path);
        // SIGKILL cannot be caught, so the destructor of QLockFile does not run and the file stays
        // behind. Only a failed tryLock gets to _exit, which ends the child without running the
        // exit handlers it inherited from the test program.
        if (lock.tryLock(0)) ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    // The child must be reaped before the takeover: as a zombie it would still own its process id
    // and could pass for a living owner.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not take the lock";
    ASSERT_TRUE(QFile::exists(path));

    // The result is not kept, so the lock is given back at the end of this statement and the next
    // test can take it.
    EXPECT_TRUE(seam().AcquireInstanceLock());
}

TEST(RealSeam, InstanceLockIsHeldWhileItsHolderLives) {
    auto held = seam().AcquireInstanceLock();
    ASSERT_TRUE(held);
    EXPECT_FALSE(seam().AcquireInstanceLock()) << "asking again in the same process";
    QLockFile other(LockPath());
    // Zero turns off staleness by age, so the refusal cannot depend on how old the lock is.
    other.setStaleLockTime(0);
    EXPECT_FALSE(other.tryLock(0));
    // This error means that someone else holds the lock, unlike a missing permission or another
    // failure to create the file.
    EXPECT_EQ(other.error(), QLockFile::LockFailedError);

    held.reset();
    EXPECT_TRUE(other.tryLock(0)) << "given back when its holder goes";
}

TEST(RealSeam, ShellRefusesWhatItCannotHandOver) {
    EXPECT_FALSE(OpenWithDesktop(nullptr, "View", "/no/such/file.bmp"));
    // /tmp exists, so here and in the next check the refusal is not for a missing path.
    EXPECT_FALSE(OpenWithDesktop(nullptr, "Explore", "/tmp"));
    EXPECT_FALSE(OpenWithDesktop(nullptr, "Print", "/tmp")) << "the print dialog prints";
    EXPECT_FALSE(OpenWithDesktop(nullptr, "Open", ""));
}

TEST(RealSeam, TheScreenIsThePrimaryScreenInPixels) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(seam().ScreenSize(), screen->geometry().size());
    EXPECT_EQ(seam().AvailableScreen(), screen->availableGeometry());
}

}  // namespace
