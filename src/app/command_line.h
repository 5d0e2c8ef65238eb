// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, read before any window or display exists:
// skribbon [OPTIONS] [/N] [FILE]. The help, the version and every
// complaint about the line are answered on the terminal; a good line
// leaves the program only "/N" and FILE, as it has always read them.
#pragma once
#include <QString>
#include <QStringList>

struct CommandLineRequest {
    enum class Action { Start, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Start;
    // ShowHelp, ShowVersion: for standard output; Refuse: for standard
    // error. Each ends in a line break.
    QString text;
    // Start: "/N" (if given) and FILE (if given), in forms that neither Qt's
    // own options nor the set multiplier can mistake: a FILE that begins
    // with a dash or looks like "/N" is spelled as a path to the same file.
    QStringList programArguments;
};

// Exit statuses of the terminal answers.
constexpr int kExitShown = 0;
constexpr int kExitBadCommandLine = 2;

// arguments: the command line after the program name.
CommandLineRequest ReadCommandLine(const QStringList& arguments);

// Whether an argument has the form "/N" ("/" and digits only): before
// "--" it is never a FILE. Only "/2" to "/5" multiply the set
// (IsSetMultiplier); any other is a wrong command line.
bool IsMultiplierForm(const QString& argument);
bool IsSetMultiplier(const QString& argument);

// What --help prints.
QString UsageText();
