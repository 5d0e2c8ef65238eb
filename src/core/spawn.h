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

// Starts program with argv (argv[0] included), the current folder and
// environment inherited; no descriptor beyond the standard three reaches
// the child. Returns the process id, or -1 with the errno
// value in *error.
pid_t Start(const std::string& program, const std::vector<std::string>& argv,
            const Redirect* redirect, int* error);

// Waits for a process started by Start and returns its exit code
// (128 + signal number when it was killed), or -1 when it is not ours.
int Wait(pid_t pid);

// Directory of the running executable ("" when unknown).
std::string ExecutableDir();

}  // namespace sk::spawn
