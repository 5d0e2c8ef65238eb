// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commands.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <utility>

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> work;
};

// The state of the one user interface thread.
struct Commands {
    int running = 0;
    // Set while a zero timer is pending, so that several requests share one pass through
    // RunWaiting().
    bool scheduled = false;
    std::deque<Waiting> waiting;
};

Commands& commands() {
    static Commands c;
    return c;
}

void RunWaiting();

void Schedule() {
    Commands& c = commands();
    if (c.scheduled || c.waiting.empty()) return;
    c.scheduled = true;
    QTimer::singleShot(0, [] { RunWaiting(); });
}

void RunWaiting() {
    Commands& c = commands();
    // Cleared before the loop: if a command still runs, the loop does nothing, and that command's
    // end must be able to set a new timer.
    c.scheduled = false;
    // Inside a command's own event loop: its end schedules the rest.
    while (c.running == 0 && !c.waiting.empty()) {
        // Taken off the queue before it runs, since the work may call AfterCommand() or run an
        // event loop, which can change the queue.
        Waiting next = std::move(c.waiting.front());
        c.waiting.pop_front();
        if (!next.context) continue;
        CommandScope scope;
        next.work();
    }
}

}  // namespace

CommandScope::CommandScope() { ++commands().running; }

CommandScope::~CommandScope() {
    // An inner scope takes the count from 2 to 1 and schedules nothing.
    if (--commands().running == 0) Schedule();
}

bool CommandScope::Running() { return commands().running > 0; }

void CommandScope::AfterCommand(QObject* context, std::function<void()> work) {
    commands().waiting.push_back({context, std::move(work)});
    Schedule();
}
