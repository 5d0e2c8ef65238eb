// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/seam.h"

#include "platform/filedialog.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "core/spawn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLockFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

// Does the real work behind the free functions of the platform layer: dialogs, program starts,
// settings writes, the environment and the single-instance lock. Callers reach it through seam(),
// which looks up the installed replacement at each call, so setSeam takes effect from the next
// call on. Several methods first check which kind of application object exists, because they also
// have to answer before Qt is up. For a single instance the lock comes first: its holder listens
// for later starts, and a start that gets no lock hands its file over.
Seam::~Seam() = default;

QMessageBox::StandardButton Seam::MessageBox(const QString& prompt, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             const QString& title) {
    // Yes alone decides whether the box asks; without it the box gets a single Ok, whatever other
    // buttons were passed.
    const bool asks = buttons.testFlag(QMessageBox::Yes);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // No windows yet: the text still reaches the user, the first button answers.
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(prompt));
        return asks ? QMessageBox::Yes : QMessageBox::Ok;
    }

    QString text = prompt;
    // The pairs go first: replacing lone "\r" before them would turn each "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QMessageBox box(icon, title, text, asks ? buttons : QMessageBox::Ok,
                    QApplication::activeWindow());
    // Paths and "<address>" are shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (asks) {
        box.setDefaultButton(QMessageBox::Yes);
        // Closing the window counts as Esc, so it too needs a button that agrees to nothing.
        box.setEscapeButton(buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                                   : QMessageBox::No);
    }
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    if (!asks) return QMessageBox::Ok;
    // Esc and closing arrive as the escape button set above, so a Yes | No box ends here with No;
    // Cancel is left for the box that has it.
    if (answer == QMessageBox::Yes || answer == QMessageBox::No) return answer;
    return QMessageBox::Cancel;
}

QString Seam::ShowOpenDialog(const QString& title, const QString& folder,
                            const QStringList& filters) {
    return QtOpenDialog(title, folder, filters);
}

QString Seam::ShowSaveDialog(const QString& title, const QString& folder,
                            const QStringList& filters, const QString& proposedName) {
    return QtSaveDialog(title, folder, filters, proposedName);
}

StartError Seam::RunProcess(const QString& commandLine, WindowStyle style, const QString& folder) {
    return RunProcessReal(commandLine, style, folder);
}

bool Seam::StartInTerminal(const QString& commandLine) { return StartInTerminalReal(commandLine); }

qint64 Seam::StartProcess(const QString& commandLine, const QString& folder, StartError* error) {
    return StartProcessReal(commandLine, folder, error);
}

QString Seam::ChooseFolder(QWidget* owner, const QString& title, const QString& start) {
    // Qt's own dialog, as for files: it runs the same on every desktop.
    return QFileDialog::getExistingDirectory(
        owner, title, start, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

bool Seam::PrintDialog(QPrinter* printer, QWidget* owner) {
    QPrintDialog dialog(printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    return dialog.exec() == QDialog::Accepted;
}

bool Seam::OpenWithDesktop(QWidget* /*owner*/, const QString& verb, const QString& target) {
    return StartDesktopOpener(verb, target);
}

void Seam::WriteSetting(QSettings& store, const QString& key, const QString& value) {
    // Rewriting the file (and waiting for the disk) for an unchanged value
    // only costs time.
    const QVariant stored = store.value(key);
    // A missing key is not valid, so even an empty value is stored the first time. A value stored
    // as another type is written again as text.
    if (stored.isValid() && stored.typeId() == QMetaType::QString && stored.toString() == value) return;
    store.setValue(key, value);
    // Writes the change out now instead of leaving it to a later turn of the event loop, which may
    // not come if the program ends first.
    store.sync();
}

QString Seam::GetEnv(const QString& name) { return qEnvironmentVariable(name.toUtf8().constData()); }

QString Seam::ExecutableDir() {
    // Qt knows this folder only once an application object exists; before that the spawn helper is
    // asked.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QString::fromStdString(sk::spawn::ExecutableDir());
}

QStringList Seam::Arguments() {
    QStringList args;
    if (QCoreApplication::instance()) {
        args = QCoreApplication::arguments();
    } else {
        // Before the application object exists, the kernel's own copy of the command line is read
        // instead.
        QFile f(QStringLiteral("/proc/self/cmdline"));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& a : f.readAll().split('\0')) args << QString::fromLocal8Bit(a);
            // Each argument ends in a NUL, so splitting "prog\0a\0" gives "prog", "a" and an empty
            // rest. Just that one rest is removed, which keeps an empty last argument the user
            // gave.
            if (!args.isEmpty() && args.back().isEmpty()) args.removeLast();
        }
    }
    // The first entry is the program's name; the check keeps an empty list from being shortened.
    if (!args.isEmpty()) args.removeFirst();
    return args;
}

// The joined text no longer shows where arguments end: one argument "a b" and the two "a" and "b"
// read the same. Arguments() keeps them apart.
QString Seam::CommandLine() { return Arguments().join(QLatin1Char(' ')); }

QRect Seam::AvailableScreen() {
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    // Without a screen the whole of the ScreenSize() fallback counts as available, so callers get
    // a usable rectangle rather than an empty one.
    if (!screen) return QRect(QPoint(0, 0), ScreenSize());
    return screen->availableGeometry();
}

std::unique_ptr<InstanceLock> Seam::AcquireInstanceLock() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The runtime folder belongs to one user, but the temporary folder is shared, so there the
    // user id in the name keeps users from blocking each other.
    const QString path =
        folder.isEmpty() ? QDir::tempPath() + QStringLiteral("/skribbon-%1.lock").arg(::getuid())
                         : folder + QStringLiteral("/skribbon.lock");
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose owner has died is stale, however old it is.
    lock->setStaleLockTime(0);
    // A wait of 0 makes a later start learn at once that it has no lock, instead of hanging until
    // the first instance ends.
    if (!lock->tryLock(0)) return nullptr;
    return std::make_unique<InstanceLock>(std::move(lock));
}

bool Seam::HandOverToRunningInstance(const QString& path) {
    // The leading :: picks the free function; inside the class the plain name would find this
    // method. Both sides take the address from InstanceSocketPath(), so they meet at the same
    // socket.
    return ::HandOverToRunningInstance(InstanceSocketPath(), path);
}

std::unique_ptr<LaterStartsServer> Seam::ListenForLaterStarts(
    const InstanceLock* held, const std::function<void(const QString& path)>& take) {
    // Only the holder of the lock may clear the socket and listen there.
    if (!held) return nullptr;
    auto listener = std::make_unique<LaterStartsServer>(take);
    listener->Listen(InstanceSocketPath());
    return listener;
}

QSize Seam::ScreenSize() {
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    // The fixed size serves callers that ask before there is a GUI application or a screen.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

Seam& seam() {
    // The real seam keeps no state: one serves every caller.
    static Seam real;
    return Seam::installed_ ? *Seam::installed_ : real;
}

// Keeps just the pointer, so the replacement must stay alive until another one or nullptr is
// installed.
void setSeam(Seam* replacement) { Seam::installed_ = replacement; }
