// SPDX-License-Identifier: GPL-3.0-or-later
// What the user asks for by a menu item, a shortcut, a toolbar button or a
// double-click runs as a command from the event loop, after the input
// event that asked for it has been handled, never inside the handler of
// the widget that took the input.
//
// A command can close windows, show a message box or a file dialog, or
// end the program. Qt deletes a closed window later; a modal box runs an
// event loop of its own, which may do that deletion while the command is
// still on the stack. So a window (or a main window) that holds the owner
// of a running command is deleted only once that command has returned.
//
//   connect(action, &QAction::triggered, menu, [menu] {
//       Commands::Post(menu, [menu] { menu->Choose(1); });
//   });
//
//   bool ChildWindow::event(QEvent* e) {   // a window that may be closed
//       return Commands::HoldDeletion(this, e) || QMdiSubWindow::event(e);
//   }
#pragma once
#include <functional>

class QEvent;
class QObject;

namespace Commands {

// Queues command to run from the event loop; it is dropped when owner is
// gone by then. Commands run one at a time, in the order posted: one that
// is posted while another runs (inside its message box) waits for it.
void Post(QObject* owner, std::function<void()> command);

// Runs command now with owner marked as running.
void Run(QObject* owner, const std::function<void()>& command);

// True while a command runs whose owner is object or lies inside it.
bool IsRunning(const QObject* object);

// For an object's event(): true when event is a deferred deletion of
// object that must wait for a running command; the object is then deleted
// once no command inside it runs any more.
bool HoldDeletion(QObject* object, QEvent* event);

}  // namespace Commands
