// SPDX-License-Identifier: GPL-3.0-or-later
// One command at a time. A command (an action's slot) may run an event
// loop of its own: a message box, a file dialog, or the extraction's
// passes through the event loop. Work that does not come from the user's
// input (a file handed over by a later start, a drop, the set that paging
// goes to) must not run inside it: it could close the windows whose code
// is on the stack. Such work waits with AfterCommand() until no
// CommandScope is open, and then runs inside one of its own.
//
//   connect(action, &QAction::triggered, this, [this] {
//       CommandScope command;
//       openDatabase();
//   });
//   CommandScope::AfterCommand(this, [this] { OpenDatabaseFile(path); });
#pragma once
#include <functional>

class QObject;

class CommandScope {
public:
    CommandScope();
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // True while a command runs.
    static bool Running();
    // Runs work from the event loop once no command runs, in the order
    // asked; dropped when context is gone by then.
    static void AfterCommand(QObject* context, std::function<void()> work);
};
