// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon's entry procedure: one instance only, the Palm Desktop offer
// after a move, the command interpreter, the work directory and the
// converter, then the first window.
#pragma once
#include <QString>

class Session;
class SetupDialog;

// Runs once before any window exists and shows MainWindow or SetupDialog. A
// later start while one runs hands its file to that one and shows nothing,
// unless that one does not answer. False when it stopped on an error of
// its own (its settings could not be stored) after telling the user.
bool Main();

// Without a converter the user says where it is first: SetupDialog, and
// once it has one, the main window with start and that converter.
SetupDialog* AskForConverter(const Session& start);

