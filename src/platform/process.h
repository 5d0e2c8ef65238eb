// SPDX-License-Identifier: GPL-3.0-or-later
// Starting outside programs. A command line is read by the Windows rules
// (cmdline.h); the program is started with posix_spawn and waited for
// with waitpid, or, when nobody waits for it, handed to
// QProcess::startDetached, which leaves no child behind to reap.
#pragma once
#include "core/spawn.h"

#include <QString>

#include <deque>
#include <vector>

// How a started program is shown: only a console program shown Visible
// gets a window of its own here, a terminal.
enum class WindowStyle { Hidden, Visible };

// Why a start failed; None when it started.
enum class StartError {
    None,
    ProgramNotFound,   // the program of the command line was not found
    NotExecutable,     // found, but it may not be run
    EmptyCommandLine,
    Refused,           // the system refused to start it (out of resources)
};

// A path in quote marks by the Windows quoting (cmdline.h): the form for
// every path in a command line, whatever characters it holds.
QString QuotePath(const QString& path);

// Runs commandLine through the seam in folder ("": the program's current
// one) and returns once it has ended: StartError::None, or why it could
// not be started.
StartError RunProcess(const QString& commandLine, WindowStyle style, const QString& folder = QString());

// Starts the console program of commandLine through the seam in a
// terminal window (x-terminal-emulator -e) when the desktop has one, else
// on its own, and does not wait for it. False when it cannot be started.
bool StartInTerminal(const QString& commandLine);

// What the real seam does for the three.
StartError RunProcessReal(const QString& commandLine, WindowStyle style, const QString& folder);
bool StartInTerminalReal(const QString& commandLine);
qint64 StartProcessReal(const QString& commandLine, const QString& folder, StartError* error);

// How many runs of a long job go side by side: SKRIBBON_JOBS when it is a
// whole number from 1 on (at most kMaxJobsAsked), else the CPUs this process
// may use, at most kMaxJobs.
constexpr int kMaxJobs = 16;
constexpr int kMaxJobsAsked = 64;
int ParallelJobs();

// Hidden runs started through the seam in one folder that go on side by
// side on the one thread, each waited for by its own process id. Each run
// carries a tag (the caller's number for it). Whatever still runs is
// waited for when the object goes.
class ParallelRuns {
public:
    explicit ParallelRuns(const QString& folder) : folder_(folder) {}
    ~ParallelRuns();
    ParallelRuns(const ParallelRuns&) = delete;
    ParallelRuns& operator=(const ParallelRuns&) = delete;

    // Starts commandLine as the run `tag`: StartError::None, or why it
    // could not be started (then nothing runs for it).
    StartError Start(const QString& commandLine, int tag);
    // Runs started and not yet reported ended.
    int Running() const { return static_cast<int>(children_.size() + ended_.size()); }
    // Waits up to timeoutMs for a run to end: true with its tag and exit
    // code; false when none ended in time (or a signal came first).
    bool WaitForOne(int timeoutMs, int* tag, int* exitCode);

private:
    QString folder_;
    std::vector<sk::spawn::Child> children_;
    std::vector<int> tags_;
    std::deque<int> ended_;  // runs the seam reported ended at once
};
