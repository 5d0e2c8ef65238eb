// SPDX-License-Identifier: GPL-3.0-or-later
// One command at a time: work asked for from outside the user's input runs
// from the event loop, in the order asked, once no command runs, also when
// a command runs an event loop of its own; a command that throws stops
// nothing.
#include "platform/commands.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <stdexcept>

namespace {

// Runs a nested event loop, as a modal message box does.
void ModalLoop(int ms = 30) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(CommandScope, WorkRunsFromTheEventLoopInTheOrderAskedAndNotForAGoneContext) {
    QObject a, b;
    auto* gone = new QObject;
    QStringList ran;
    CommandScope::AfterCommand(&a, [&] { ran << "a"; });
    CommandScope::AfterCommand(gone, [&] { ran << "gone"; });
    CommandScope::AfterCommand(&b, [&] {
        ran << "b";
        EXPECT_TRUE(CommandScope::Running()) << "inside a command of its own";
    });
    EXPECT_TRUE(ran.isEmpty()) << "not inside the code that asked";
    delete gone;
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"a", "b"}));
    EXPECT_FALSE(CommandScope::Running());
}

TEST(CommandScope, WorkAskedForInsideACommandsModalLoopWaitsForIt) {
    QObject owner;
    QStringList ran;
    {
        CommandScope command;
        ran << "command begins";
        CommandScope::AfterCommand(&owner, [&] { ran << "work"; });
        ModalLoop();
        ModalLoop();
        ran << "command ends";
    }
    for (int i = 0; i < 5 && ran.size() < 3; ++i) {
        QCoreApplication::processEvents();
        ModalLoop(5);
    }
    EXPECT_EQ(ran, QStringList({"command begins", "command ends", "work"}));
}

TEST(CommandScope, NestedScopesCountAsOneCommand) {
    QObject owner;
    QStringList ran;
    {
        CommandScope outer;
        {
            CommandScope inner;
            CommandScope::AfterCommand(&owner, [&] { ran << "work"; });
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran.isEmpty()) << "the outer command still runs";
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"work"}));
}

TEST(CommandScope, OneThatThrowsLeavesTheWaitingWorkToRun) {
    QObject owner;
    QStringList ran;
    auto failing = [&] {
        CommandScope command;
        CommandScope::AfterCommand(&owner, [&] { ran << "asked meanwhile"; });
        throw std::runtime_error("the command failed");
    };
    EXPECT_THROW(failing(), std::runtime_error);
    EXPECT_FALSE(CommandScope::Running()) << "no longer counted as running";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList({"asked meanwhile"}));
}

}  // namespace
