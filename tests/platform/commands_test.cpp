// SPDX-License-Identifier: GPL-3.0-or-later
// Commands: what the user asks for runs from the event loop, one command at
// a time, and an object that holds a running command's owner outlives it;
// a command that throws stops neither.
#include "platform/commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <stdexcept>

namespace {

// A window-like object that waits with its deletion for its commands.
class Holder : public QObject {
public:
    using QObject::QObject;

protected:
    bool event(QEvent* e) override { return Commands::HoldDeletion(this, e) || QObject::event(e); }
};

// Runs a nested event loop, as a modal message box does.
void ModalLoop(int ms = 30) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(Commands, RunFromTheEventLoopInTheOrderPostedAndNotForAGoneOwner) {
    QObject a, b;
    auto* gone = new QObject;
    QStringList ran;
    Commands::Post(&a, [&] { ran << "a"; });
    Commands::Post(gone, [&] { ran << "gone"; });
    Commands::Post(&b, [&] { ran << "b"; });
    EXPECT_TRUE(ran.isEmpty()) << "not inside the handler that posted it";
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"a", "b"}));
}

TEST(Commands, OnePostedInsideAnotherCommandsModalLoopWaitsForIt) {
    QObject owner;
    QStringList ran;
    Commands::Post(&owner, [&] {
        ran << "first begins";
        Commands::Post(&owner, [&] { ran << "second"; });
        ModalLoop();
        ran << "first ends";
    });
    for (int i = 0; i < 5 && ran.size() < 3; ++i) {
        QCoreApplication::processEvents();
        ModalLoop(5);
    }
    EXPECT_EQ(ran, QStringList({"first begins", "first ends", "second"}));
}

TEST(Commands, AnObjectHoldingARunningOwnerIsDeletedOnlyAfterTheCommand) {
    auto* window = new Holder;
    auto* menu = new QObject(window);  // the owner of the command, inside the window
    QPointer<Holder> alive = window;
    auto* other = new Holder;
    QPointer<Holder> otherAlive = other;
    bool aliveAfterDeliveries = false;
    bool runningInside = false;
    Commands::Run(menu, [&] {
        runningInside = Commands::IsRunning(window) && !Commands::IsRunning(other);
        window->deleteLater();
        other->deleteLater();
        // What a modal loop may deliver while the command is on the stack.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterDeliveries = !alive.isNull();
    });
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(aliveAfterDeliveries) << "deleted under its own command";
    EXPECT_TRUE(otherAlive.isNull()) << "an object outside the command goes at once";
    EXPECT_FALSE(alive.isNull()) << "the command's caller is still on the stack";
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull()) << "deleted once the command has returned";
    EXPECT_FALSE(Commands::IsRunning(nullptr));
}

TEST(Commands, OneThatThrowsLeavesTheQueueWorking) {
    auto* window = new Holder;
    QPointer<Holder> alive = window;
    QStringList ran;
    EXPECT_THROW(Commands::Run(window, [&] {
                     // Posted and held while it runs: both must follow.
                     Commands::Post(window, [&] { ran << "posted meanwhile"; });
                     window->deleteLater();
                     QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                     throw std::runtime_error("the command failed");
                 }),
                 std::runtime_error);
    EXPECT_FALSE(Commands::IsRunning(window)) << "no longer counted as running";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"posted meanwhile"}));
    EXPECT_TRUE(alive.isNull()) << "its held deletion is carried out";

    QObject owner;
    Commands::Post(&owner, [&] { ran << "later"; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.last(), "later");
}

}  // namespace
