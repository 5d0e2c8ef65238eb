// SPDX-License-Identifier: GPL-3.0-or-later
// The batch interpreter behind skribbon-cmd: built-ins, redirections and
// program start. Nothing here goes through a shell.
#pragma once
#include <string>

namespace skcmd {

constexpr int NotFoundCode = 9009;

class Interpreter {
public:
    // exeDir: the folder searched first for programs (our own folder).
    explicit Interpreter(std::string exeDir);

    // Runs a batch file line by line, echo on at the start. Returns the
    // exit code of the last command.
    int RunBatch(const std::string& path);

    // Runs one command line without echoing it. Returns its exit code.
    int RunSingle(const std::string& line);

private:
    // Runs one line; returns false when the line is no command (empty,
    // a remark or a label), leaving the exit code untouched.
    bool RunLine(const std::string& raw, bool mayEcho);
    int RunCommand(const std::string& line);
    int RunBuiltinEcho(const std::string& rest, int out);

    std::string exeDir_;
    bool echo_ = true;
    int lastCode_ = 0;
};

// True when path names an existing regular file ending in .bat or .cmd.
bool IsBatchFile(const std::string& path);

}  // namespace skcmd
