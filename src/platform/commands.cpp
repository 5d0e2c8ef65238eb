// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/commands.h"

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QScopeGuard>

#include <deque>
#include <utility>
#include <vector>

namespace {

class Dispatcher : public QObject {
public:
    struct Queued {
        QPointer<QObject> owner;
        std::function<void()> command;
    };

    std::deque<Queued> queue;
    // Owners of the commands on the stack, the innermost last.
    std::vector<QPointer<QObject>> running;
    // Objects whose deletion waits for a command to return.
    std::vector<QPointer<QObject>> held;

    // Comes back from the event loop to run what is queued.
    void Schedule() {
        if (scheduled_) return;
        scheduled_ = true;
        QMetaObject::invokeMethod(this, [this] { Drain(); }, Qt::QueuedConnection);
    }

private:
    void Drain() {
        scheduled_ = false;
        // Inside a running command's message box: that command's end
        // comes back here.
        if (!running.empty()) return;
        while (!queue.empty() && running.empty()) {
            Queued next = std::move(queue.front());
            queue.pop_front();
            if (next.owner) Commands::Run(next.owner, next.command);
        }
        DeleteHeld();
    }

    void DeleteHeld() {
        std::vector<QPointer<QObject>> waiting;
        waiting.swap(held);
        for (const QPointer<QObject>& object : waiting) {
            if (!object) continue;
            if (Commands::IsRunning(object)) held.push_back(object);
            else delete object.data();
        }
    }

    bool scheduled_ = false;
};

// Lives as long as the process: posted commands may outlive any window.
Dispatcher& dispatcher() {
    static Dispatcher* d = new Dispatcher;
    return *d;
}

}  // namespace

namespace Commands {

void Post(QObject* owner, std::function<void()> command) {
    Dispatcher& d = dispatcher();
    d.queue.push_back({owner, std::move(command)});
    d.Schedule();
}

void Run(QObject* owner, const std::function<void()>& command) {
    Dispatcher& d = dispatcher();
    d.running.emplace_back(owner);
    // Also when the command throws: else every later command would wait
    // for it for good, and its windows would never be deleted.
    const auto done = qScopeGuard([&d] {
        d.running.pop_back();
        // Whoever called this is still on the stack: the rest waits for
        // the event loop.
        if (d.running.empty() && (!d.queue.empty() || !d.held.empty())) d.Schedule();
    });
    command();
}

bool IsRunning(const QObject* object) {
    if (!object) return false;
    for (const QPointer<QObject>& owner : dispatcher().running)
        for (const QObject* o = owner.data(); o; o = o->parent())
            if (o == object) return true;
    return false;
}

bool HoldDeletion(QObject* object, QEvent* event) {
    if (event->type() != QEvent::DeferredDelete || !IsRunning(object)) return false;
    dispatcher().held.emplace_back(object);
    return true;
}

}  // namespace Commands
