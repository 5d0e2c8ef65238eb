// SPDX-License-Identifier: GPL-3.0-or-later
// The program's shared variables: one copy for the whole process.
#pragma once
#include <QString>
#include <cstdint>

extern QString CommandInterpreter;  // full path of the command interpreter
extern QString WorkDir;             // the work directory, TEMP + "/~skribbon"
extern QString BugBmpExe;           // full path of bugbmp.exe
extern QString CurrentDatabase;     // full path of the database in use
extern QString TempDatabase;        // the database copy inside WorkDir
extern QString SelectedFile;        // result of the latest file dialog; scratch
extern bool RunFailed;              // true when the latest RunAndWait failed

// Application title.
inline constexpr const char* AppTitle = "Skribbon";

// Build settings.
QString ContactEmail();
QString ContactName();
QString WebPage();
QChar TriggerLetter();
