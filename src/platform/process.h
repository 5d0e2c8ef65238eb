// Process start with a window style and the wait for it, in the shape of
// the Windows calls. Command lines are resolved by the Windows rules
// (cmdline.h); every started process is reaped.
#pragma once
#include <QString>
#include <cstdint>

constexpr int16_t vbHide = 0;         // hidden window
constexpr int16_t vbNormalFocus = 1;  // normal, activated window

constexpr uint32_t SYNCHRONIZE = 0x00100000;
constexpr uint32_t INFINITE = 0xFFFFFFFF;
constexpr uint32_t WAIT_OBJECT_0 = 0;
constexpr uint32_t WAIT_TIMEOUT = 0x00000102;
constexpr uint32_t WAIT_FAILED = 0xFFFFFFFF;

// Error numbers a start can end in (shown after "Unexpected Error: ").
constexpr int ErrFileNotFound = 53;     // the program of the command line was not found
constexpr int ErrPermissionDenied = 70; // found but not executable
constexpr int ErrInvalidCall = 5;       // empty command line
constexpr int ErrCannotStart = 7;       // the system refused to start it (out of resources)

// A path in quote marks by the Windows quoting (cmdline.h): the form for
// every path in a command line, whatever characters it holds.
QString QuotePath(const QString& path);

// Starts commandLine through the seam. Window style 1 for a console
// program (console = true) opens it in a terminal window when there is
// one. Returns the process id, or 0 with *errorNumber set.
int64_t Shell(const QString& commandLine, int16_t windowStyle, int* errorNumber,
              bool console = false);

// Process handles: here a handle is the process id of a process we started.
intptr_t OpenProcess(uint32_t desiredAccess, int32_t inheritHandle, int64_t processId);
uint32_t WaitForSingleObject(intptr_t handle, uint32_t milliseconds);

// The real start, used by the seam's default: resolve, spawn, reap.
int64_t StartProcessReal(const QString& commandLine, int16_t windowStyle, int* errorNumber,
                         bool console);
