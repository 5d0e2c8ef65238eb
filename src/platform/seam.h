// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which everything passes that a person answers or
// that reaches outside the process. The default implementation is the
// real one; tests install their own to script answers and see the calls.
#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

enum class StartError;
enum class WindowStyle;
class InstanceLock;
class LaterStartsServer;
class QPrinter;
class QSettings;
class QWidget;

class Seam {
public:
    virtual ~Seam();

    // Message boxes (msgbox.h); returns the button pressed.
    virtual QMessageBox::StandardButton MessageBox(const QString& prompt, QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   const QString& title);

    // File dialogs (filedialog.h): the chosen path, "" when cancelled.
    virtual QString ShowOpenDialog(const QString& title, const QString& folder,
                                   const QStringList& filters);
    virtual QString ShowSaveDialog(const QString& title, const QString& folder,
                                   const QStringList& filters, const QString& proposedName);

    // Process start (process.h): a run waited for in folder ("": the
    // current one), StartError::None or why it did not start; a console
    // program in a terminal, not waited for.
    virtual StartError RunProcess(const QString& commandLine, WindowStyle style, const QString& folder);
    virtual bool StartInTerminal(const QString& commandLine);
    // A run that others run beside (process.h), in folder: started, not
    // waited for; its process id, 0 for one that has already ended with
    // code 0, or -1 with why it did not start in *error.
    virtual qint64 StartProcess(const QString& commandLine, const QString& folder, StartError* error);

    // A folder dialog starting in start; "" when cancelled.
    virtual QString ChooseFolder(QWidget* owner, const QString& title, const QString& start);

    // The print dialog (printing.h); false when cancelled.
    virtual bool PrintDialog(QPrinter* printer, QWidget* owner);

    // The desktop's handling of a file or an address (shell.h).
    virtual bool OpenWithDesktop(QWidget* owner, const QString& verb, const QString& target);

    // A write to the settings store (settings.h), in the store's section.
    virtual void WriteSetting(QSettings& store, const QString& key, const QString& value);

    // Raw environment variable ("" when unset).
    virtual QString GetEnv(const QString& name);

    // The folder of the running executable, as the platform reports it.
    virtual QString ExecutableDir();
    // The command line after the program name, as one text ("" for none).
    virtual QString CommandLine();
    // The same, as the separate arguments the program was given.
    virtual QStringList Arguments();
    // Takes the per-user single-instance lock, held while the lock returned
    // lives; nullptr when another instance holds it.
    virtual std::unique_ptr<InstanceLock> AcquireInstanceLock();
    // A later start: hands the file it names ("" for none) to the instance
    // that holds the lock; false when that one does not take it in time.
    virtual bool HandOverToRunningInstance(const QString& path);
    // The holder of the lock (held) listens for later starts while the
    // listener returned lives, each one's file ("" for none) going to take;
    // nothing without the lock.
    virtual std::unique_ptr<LaterStartsServer> ListenForLaterStarts(
        const InstanceLock* held, const std::function<void(const QString& path)>& take);
    // Size of the whole screen, in pixels.
    virtual QSize ScreenSize();
    // The part of the screen that windows may take (without the desktop's
    // panels), in pixels.
    virtual QRect AvailableScreen();

private:
    friend Seam& seam();
    friend void setSeam(Seam* replacement);
    // The one seam of the process: free functions all over the program
    // (ShowMessage, RunProcess, the settings) reach it, and no owner hands
    // it to them. nullptr: the real one.
    static inline Seam* installed_ = nullptr;
};

// The seam in use (the real one until a test installs another).
Seam& seam();
// Installs a seam (nullptr restores the real one). Not owned.
void setSeam(Seam* replacement);
