// The program's shared variables: one copy for the whole process.
#pragma once
#include <QString>
#include <cstdint>

// 16-bit Booleans: True is -1.
constexpr int16_t VbTrue = -1;
constexpr int16_t VbFalse = 0;

extern QString CommandInterpreter;  // full path of the command interpreter
extern QString WorkDir;             // the work directory, TEMP + "/~skribbon"
extern QString BugBmpExe;           // full path of bugbmp.exe
extern QString CurrentDatabase;     // full path of the database in use
extern QString TempDatabase;        // the database copy inside WorkDir
extern QString SelectedFile;        // result of the latest file dialog; scratch
extern int16_t RunFailed;           // True when the latest RunAndWait failed
extern int16_t FileNumber;          // the one text file open at a time

// Application title.
inline constexpr const char* AppTitle = "Skribbon";

// Build settings.
QString ContactEmail();
QString ContactName();
QString WebPage();
QChar TriggerLetter();
