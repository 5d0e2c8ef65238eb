// SPDX-License-Identifier: GPL-3.0-or-later
// A seam for tests: it answers message boxes and file dialogs from
// scripts, records every call and every write to the settings store, and
// can stand in for programs that must not really start (a text viewer, a
// registry editor). Everything not scripted falls through to the real seam.
#pragma once
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/seam.h"
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TestSeam : public Seam {
public:
    struct Message {
        QString prompt;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QString title;
    };
    struct Dialog {
        bool save;
        QString title;
        QString folder;
        QStringList filters;
        QString proposedName;  // "" for the open dialog
    };
    struct Start {
        QString commandLine;
        WindowStyle windowStyle;
        bool terminal;  // in a terminal window, not waited for
        QString folder;  // the folder it runs in, "" for the program's own
    };
    struct ShellCall {
        QString verb;
        QString file;
    };

    // Message boxes: answers are taken in order; with none left the box
    // is answered with its first button (OK, or Yes). With realBoxes the
    // real, modal box is shown instead, for the test to answer with keys.
    bool realBoxes = false;
    std::vector<Message> messages;
    std::deque<QMessageBox::StandardButton> answers;
    std::function<void(const Message&)> onMessage;  // runs while the box is "open"

    // File dialogs: each answer is the path chosen, "" for cancel; with
    // none left the dialog is cancelled. With realDialogs the real dialog
    // is shown instead.
    bool realDialogs = false;
    std::vector<Dialog> dialogs;
    std::deque<QString> dialogAnswers;
    std::function<void(const Dialog&)> onDialog;

    // Process starts: every one is recorded. A start for which fakeStart
    // returns true is not run and reports that it ran.
    std::vector<Start> starts;
    std::function<bool(const QString& commandLine)> fakeStart;
    // Runs started side by side for which refuseStart gives a StartError
    // fail to start with it, as a program that has gone would.
    std::function<StartError(const QString& commandLine)> refuseStart;

    std::vector<ShellCall> shellCalls;

    // Folder dialogs: each answer is the folder chosen, "" for cancel; with
    // none left the dialog is cancelled. The folder each one started in is
    // kept.
    std::deque<QString> folderAnswers;
    std::vector<QString> folderStarts;

    // Print dialogs: each answer is the PDF file printed to, "" for cancel;
    // with none left the dialog is cancelled. The printer as the dialog got
    // it (its page layout) is kept.
    std::deque<QString> printAnswers;
    int printDialogs = 0;
    std::optional<QPageLayout> printedLayout;
    QString printedDocName;

    // Environment overrides ("" value = unset); others read the real one.
    std::map<QString, std::optional<QString>> env;

    std::optional<QString> exeDir;         // the executable's folder
    QString commandLine;                   // the command line after the program
    QStringList arguments;                 // the same as separate arguments
    bool instanceLockFree = true;
    // Later starts: each hand-over's file in order, and whether the running
    // instance takes it; what Main listens with for later starts.
    std::vector<QString> handOvers;
    bool handOverTaken = true;
    std::function<void(const QString&)> laterStarts;
    std::optional<QSize> screenSize;  // in pixels

    // Writes to the settings store, key and value, in order; they reach the
    // real store too, so "writes nothing" and the order can be checked.
    std::vector<std::pair<QString, QString>> writes;

    QMessageBox::StandardButton MessageBox(const QString& prompt, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons,
                                           const QString& title) override {
        messages.push_back({prompt, icon, buttons, title});
        if (onMessage) onMessage(messages.back());
        if (realBoxes) return Seam::MessageBox(prompt, icon, buttons, title);
        if (!answers.empty()) {
            const QMessageBox::StandardButton a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }

    QString ShowOpenDialog(const QString& title, const QString& folder,
                           const QStringList& filters) override {
        return dialog({false, title, folder, filters, QString()});
    }
    QString ShowSaveDialog(const QString& title, const QString& folder, const QStringList& filters,
                           const QString& proposedName) override {
        return dialog({true, title, folder, filters, proposedName});
    }

    StartError RunProcess(const QString& line, WindowStyle style, const QString& folder) override {
        starts.push_back({line, style, false, folder});
        if (fakeStart && fakeStart(line)) return StartError::None;
        return Seam::RunProcess(line, style, folder);
    }
    qint64 StartProcess(const QString& line, const QString& folder, StartError* error) override {
        starts.push_back({line, WindowStyle::Hidden, false, folder});
        if (refuseStart) {
            if ((*error = refuseStart(line)) != StartError::None) return -1;
        }
        if (fakeStart && fakeStart(line)) {
            *error = StartError::None;
            return 0;
        }
        return Seam::StartProcess(line, folder, error);
    }
    bool StartInTerminal(const QString& line) override {
        starts.push_back({line, WindowStyle::Visible, true, QString()});
        if (fakeStart && fakeStart(line)) return true;
        return Seam::StartInTerminal(line);
    }

    QString ChooseFolder(QWidget* owner, const QString& title, const QString& start) override {
        folderStarts.push_back(start);
        if (realDialogs) return Seam::ChooseFolder(owner, title, start);
        if (folderAnswers.empty()) return QString();
        const QString answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }

    bool PrintDialog(QPrinter* printer, QWidget*) override {
        ++printDialogs;
        if (printAnswers.empty()) return false;
        const QString answer = printAnswers.front();
        printAnswers.pop_front();
        if (answer.isEmpty()) return false;
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(answer);
        printedLayout = printer->pageLayout();
        printedDocName = printer->docName();
        return true;
    }

    bool OpenWithDesktop(QWidget*, const QString& verb, const QString& target) override {
        shellCalls.push_back({verb, target});
        return true;
    }

    QString GetEnv(const QString& name) override {
        auto it = env.find(name);
        if (it != env.end()) return it->second.value_or(QString());
        return Seam::GetEnv(name);
    }

    QString ExecutableDir() override { return exeDir.value_or(QString(SK_BIN_DIR)); }
    QString CommandLine() override { return commandLine; }
    QStringList Arguments() override { return arguments; }
    // A lock held while it lives, of no file.
    std::unique_ptr<InstanceLock> AcquireInstanceLock() override {
        return instanceLockFree ? std::make_unique<InstanceLock>() : nullptr;
    }
    bool HandOverToRunningInstance(const QString& path) override {
        handOvers.push_back(path);
        return handOverTaken;
    }
    // Listens without a socket: a test hands files over through laterStarts.
    std::unique_ptr<LaterStartsServer> ListenForLaterStarts(
        const InstanceLock* held, const std::function<void(const QString&)>& take) override {
        EXPECT_NE(held, nullptr) << "only the holder of the lock listens";
        laterStarts = take;
        return nullptr;
    }
    QSize ScreenSize() override { return screenSize ? *screenSize : Seam::ScreenSize(); }
    // The whole of a scripted screen, less the panel of availableScreen.
    std::optional<QRect> availableScreen;
    QRect AvailableScreen() override {
        if (availableScreen) return *availableScreen;
        return screenSize ? QRect(QPoint(0, 0), *screenSize) : Seam::AvailableScreen();
    }

    void WriteSetting(QSettings& store, const QString& key, const QString& value) override {
        // The program keeps everything in the one section of its own.
        EXPECT_EQ(store.applicationName(), "Skribbon");
        EXPECT_EQ(store.group(), "Settings");
        writes.emplace_back(key, value);
        Seam::WriteSetting(store, key, value);
    }

    QStringList writtenKeys() const {
        QStringList keys;
        for (const auto& w : writes) keys << w.first;
        return keys;
    }

    // Texts of every message box shown so far.
    std::vector<QString> prompts() const {
        std::vector<QString> out;
        for (const auto& m : messages) out.push_back(m.prompt);
        return out;
    }

private:
    QString dialog(const Dialog& request) {
        dialogs.push_back(request);
        if (onDialog) onDialog(dialogs.back());
        if (realDialogs)
            return request.save ? Seam::ShowSaveDialog(request.title, request.folder,
                                                       request.filters, request.proposedName)
                                : Seam::ShowOpenDialog(request.title, request.folder,
                                                       request.filters);
        if (dialogAnswers.empty()) return QString();
        const QString answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
};

// Installs a seam for the life of the guard.
class SeamGuard {
public:
    explicit SeamGuard(Seam* s) { setSeam(s); }
    ~SeamGuard() { setSeam(nullptr); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
};
