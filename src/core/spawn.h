// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and waiting for processes with posix_spawn and waitpid.
// Standard library and POSIX only: the command interpreter links it too.
#pragma once
#include <string>
#include <vector>
#include <sys/types.h>

namespace sk::spawn {

struct Redirect {
    std::string input;    // "" = inherit
    std::string output;   // "" = inherit
    bool append = false;  // ">>" instead of ">"
    // Descriptors already open in this process, given to the child as its
    // standard input, output and error (-1 = none). They take the place of
    // the file names above.
    int inputFd = -1;
    int outputFd = -1;
    int errorFd = -1;
};

// Starts program with argv (argv[0] included) in folder ("": this
// process's current folder), the environment inherited; no descriptor
// beyond the standard three reaches the child. Returns the process id, or
// -1 with the errno value in *error.
pid_t Start(const std::string& program, const std::vector<std::string>& argv,
            const Redirect* redirect, int* error, const std::string& folder = std::string());

// Waits for a process started by Start and returns its exit code
// (128 + signal number when it was killed), or -1 when it is not ours.
int Wait(pid_t pid);

// A started process and what tells that it has ended.
struct Child {
    pid_t pid = -1;
    int pidfd = -1;  // -1 where the system has no process descriptors
};

// A process started by Start, watched for its end.
Child Watch(pid_t pid);

// Waits up to timeoutMs (-1: no limit) for one of children to end and
// reaps it by its own pid, never another process's: returns its index,
// with its exit code (as Wait gives it) in *code, and its descriptor
// closed. -1 when none ended in time or a signal came first. Without
// process descriptors the oldest child is waited for, however long it
// takes.
int WaitForAny(const std::vector<Child>& children, int timeoutMs, int* code);

// Directory of the running executable ("" when unknown).
std::string ExecutableDir();

}  // namespace sk::spawn
