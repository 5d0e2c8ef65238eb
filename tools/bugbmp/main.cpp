// SPDX-License-Identifier: GPL-3.0-or-later
// bugbmp.exe: turns the sketches of Palm Diddle and DiddleBug databases
// into Windows bitmaps. See converter.h for the calls.
#include <cerrno>
#include <string>
#include <unistd.h>
#include <vector>

#include "converter.h"

namespace {

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t n = text.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string out, err;
    int code = bugbmp::Run(args, "", out, err);
    // A report that did not reach its file is no report.
    if (!WriteAll(STDOUT_FILENO, out) && code == bugbmp::kDone) {
        err += "bugbmp: cannot write the report to standard output\n";
        code = bugbmp::kOutputNotWritable;
    }
    WriteAll(STDERR_FILENO, err);
    return code;
}
