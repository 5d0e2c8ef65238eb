// Starting outside programs. A command line is read by the Windows rules
// (cmdline.h); the program is started with posix_spawn and waited for
// with waitpid, or, when nobody waits for it, handed to
// QProcess::startDetached, which leaves no child behind to reap.
#pragma once
#include <QString>

// How a started program is shown: only a console program shown Visible
// gets a window of its own here, a terminal.
enum class WindowStyle { Hidden, Visible };

// Error numbers a start can end in (shown after "Unexpected Error: ").
constexpr int ErrFileNotFound = 53;     // the program of the command line was not found
constexpr int ErrPermissionDenied = 70; // found but not executable
constexpr int ErrInvalidCall = 5;       // empty command line
constexpr int ErrCannotStart = 7;       // the system refused to start it (out of resources)

// A path in quote marks by the Windows quoting (cmdline.h): the form for
// every path in a command line, whatever characters it holds.
QString QuotePath(const QString& path);

// Runs commandLine through the seam and returns once it has ended: 0, or
// the error number of a start that failed.
int RunProcess(const QString& commandLine, WindowStyle style);

// Starts the console program of commandLine through the seam in a
// terminal window (x-terminal-emulator -e) when the desktop has one, else
// on its own, and does not wait for it. False when it cannot be started.
bool StartInTerminal(const QString& commandLine);

// What the real seam does for the two.
int RunProcessReal(const QString& commandLine, WindowStyle style);
bool StartInTerminalReal(const QString& commandLine);
