// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpreter.h"

#include "core/cmdline.h"
#include "core/spawn.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace skcmd {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::string TrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string Trim(const std::string& s) {
    std::string t = TrimLeft(s);
    while (!t.empty() && IsBlank(t.back())) t.pop_back();
    return t;
}

void WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

void Error(const std::string& text) { WriteAll(2, text + "\n"); }

std::string CurrentDir() {
    std::vector<char> buf(4096);
    for (;;) {
        if (getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
        if (errno != ERANGE) return "";
        buf.resize(buf.size() * 2);
    }
}

// The command word of a line and what follows it: "echo.x" gives "echo"
// and ".x".
std::string CommandWord(const std::string& line, std::string* rest) {
    size_t end = 0;
    while (end < line.size() && !IsBlank(line[end]) && line[end] != '.' && line[end] != ':')
        ++end;
    if (rest != nullptr) *rest = line.substr(end);
    return Lower(line.substr(0, end));
}

struct Redirection {
    int handle = 1;         // 0 input, 1 output, 2 error
    bool append = false;    // ">>"
    int duplicateOf = -1;   // ">&N": the handle to copy, no file
    std::string target;     // file name, quotes removed
};

// Takes the redirections out of a line and leaves the command in *command.
// Quotes are read by the same rules as the arguments (an escaped quote \"
// is text), so a "<" or ">" inside a quoted path never redirects. Returns
// false with *error for a malformed one.
bool SplitRedirections(const std::string& line, std::string* command,
                       std::vector<Redirection>* redirections, std::string* error) {
    const std::vector<bool> plain = sk::cmdline::PlainOutsideQuotes(line);
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (!plain[i] || (c != '<' && c != '>')) {
            *command += c;
            ++i;
            continue;
        }
        Redirection r;
        r.handle = c == '<' ? 0 : 1;
        // "2>" names the handle when the digit stands alone before it.
        if (!command->empty() && command->back() >= '0' && command->back() <= '2' &&
            (command->size() == 1 || IsBlank((*command)[command->size() - 2]))) {
            r.handle = command->back() - '0';
            command->pop_back();
        }
        ++i;
        if (c == '>' && i < line.size() && line[i] == '>') {
            r.append = true;
            ++i;
        }
        if (i < line.size() && line[i] == '&') {
            ++i;
            if (i >= line.size() || line[i] < '0' || line[i] > '2') {
                *error = "The syntax of the command is incorrect.";
                return false;
            }
            r.duplicateOf = line[i] - '0';
            ++i;
            redirections->push_back(r);
            continue;
        }
        while (i < line.size() && IsBlank(line[i])) ++i;
        // The target is one argument that also ends at another redirection.
        i = sk::cmdline::ReadArgument(line, i, r.target, "<>");
        if (r.target.empty()) {
            *error = "The syntax of the command is incorrect.";
            return false;
        }
        redirections->push_back(r);
    }
    return true;
}

// The standard handles of one command, opened by us so that a failure can
// be named; closed again when the command is done.
class Handles {
public:
    ~Handles() {
        for (int fd : opened_) close(fd);
    }

    bool Apply(const Redirection& r, std::string* error) {
        int fd = -1;
        if (r.duplicateOf >= 0) {
            fd = fd_[r.duplicateOf];
            if (fd == r.handle) return true;
            if (fd < 3) {
                // A copy above the standard three, so that the child's
                // handles can be set in any order.
                fd = fcntl(fd, F_DUPFD_CLOEXEC, 3);
                if (fd < 0) {
                    *error = "The handle could not be duplicated during redirection of handle " +
                             std::to_string(r.handle) + ".";
                    return false;
                }
                opened_.push_back(fd);
            }
        } else {
            int flags = O_CLOEXEC;
            if (r.handle == 0) {
                flags |= O_RDONLY;
            } else {
                flags |= O_WRONLY | O_CREAT | (r.append ? O_APPEND : O_TRUNC);
            }
            fd = open(r.target.c_str(), flags, 0666);
            if (fd < 0) {
                *error = "The file '" + r.target + "' cannot be opened: " +
                         std::strerror(errno) + ".";
                return false;
            }
            // Keep it off the standard numbers for the same reason as above.
            if (fd < 3) {
                int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
                close(fd);
                fd = high;
                if (fd < 0) {
                    *error = "The file '" + r.target + "' cannot be opened: " +
                             std::strerror(errno) + ".";
                    return false;
                }
            }
            opened_.push_back(fd);
        }
        fd_[r.handle] = fd;
        return true;
    }

    int Fd(int handle) const { return fd_[handle]; }

    sk::spawn::Redirect ForChild() const {
        sk::spawn::Redirect r;
        if (fd_[0] != 0) r.inputFd = fd_[0];
        if (fd_[1] != 1) r.outputFd = fd_[1];
        if (fd_[2] != 2) r.errorFd = fd_[2];
        return r;
    }

private:
    std::array<int, 3> fd_{0, 1, 2};
    std::vector<int> opened_;
};

}  // namespace

bool IsBatchFile(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = Lower(path.substr(path.size() - 4));
    if (tail != ".bat" && tail != ".cmd") return false;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Interpreter::Interpreter(std::string exeDir) : exeDir_(std::move(exeDir)) {}

int Interpreter::RunBatch(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error("The batch file '" + path + "' cannot be read: " + std::strerror(errno) + ".");
        return 1;
    }
    echo_ = true;
    lastCode_ = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        RunLine(line, true);
    }
    return lastCode_;
}

int Interpreter::RunSingle(const std::string& line) {
    echo_ = false;
    lastCode_ = 0;
    RunLine(line, false);
    return lastCode_;
}

bool Interpreter::RunLine(const std::string& raw, bool mayEcho) {
    std::string line = TrimLeft(raw);
    bool quiet = false;
    while (!line.empty() && line[0] == '@') {
        quiet = true;
        line = TrimLeft(line.substr(1));
    }
    // Labels (and "::" remarks) are never shown or run.
    if (line.empty() || line[0] == ':') return false;
    if (mayEcho && echo_ && !quiet) WriteAll(1, CurrentDir() + ">" + line + "\n");

    std::string rest;
    std::string word = CommandWord(line, &rest);
    if (word == "rem" && (rest.empty() || IsBlank(rest[0]))) return false;

    lastCode_ = RunCommand(line);
    return true;
}

int Interpreter::RunCommand(const std::string& line) {
    std::string command;
    std::vector<Redirection> redirections;
    std::string error;
    if (!SplitRedirections(line, &command, &redirections, &error)) {
        Error(error);
        return 1;
    }
    Handles handles;
    for (const Redirection& r : redirections) {
        if (!handles.Apply(r, &error)) {
            Error(error);
            return 1;
        }
    }
    command = TrimLeft(command);
    if (command.empty()) return 0;  // only redirections: the files are made, nothing runs

    std::string rest;
    std::string word = CommandWord(command, &rest);
    if (word == "echo") return RunBuiltinEcho(rest, handles.Fd(1));
    if (word == "cls") {
        // Only a terminal has a screen to clear; a file gets nothing.
        if (isatty(handles.Fd(1))) WriteAll(handles.Fd(1), "\033[H\033[2J\033[3J");
        return 0;
    }

    sk::cmdline::Resolved resolved;
    if (!sk::cmdline::ResolveCommandLine(command, exeDir_, resolved)) {
        std::vector<std::string> items = sk::cmdline::SplitCommandLine(command);
        std::string name = items.empty() ? command : items[0];
        Error("'" + name +
              "' is not recognized as an internal or external command, operable program or "
              "batch file.");
        return NotFoundCode;
    }
    sk::spawn::Redirect redirect = handles.ForChild();
    int err = 0;
    pid_t pid = sk::spawn::Start(resolved.program, resolved.argv, &redirect, &err);
    if (pid < 0) {
        Error("'" + resolved.argv[0] + "' cannot be started: " + std::strerror(err) + ".");
        return 1;
    }
    int code = sk::spawn::Wait(pid);
    return code < 0 ? 1 : code;
}

int Interpreter::RunBuiltinEcho(const std::string& rest, int out) {
    if (!rest.empty() && (rest[0] == '.' || rest[0] == ':')) {
        WriteAll(out, rest.substr(1) + "\n");  // "echo." prints an empty line
        return 0;
    }
    std::string text = rest.empty() ? rest : rest.substr(1);
    std::string setting = Lower(Trim(text));
    if (setting.empty()) {
        WriteAll(out, echo_ ? "ECHO is on.\n" : "ECHO is off.\n");
    } else if (setting == "on") {
        echo_ = true;
    } else if (setting == "off") {
        echo_ = false;
    } else {
        WriteAll(out, text + "\n");
    }
    return 0;
}

}  // namespace skcmd
