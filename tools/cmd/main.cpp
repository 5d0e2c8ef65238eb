// SPDX-License-Identifier: GPL-3.0-or-later
// skribbon-cmd: runs Skribbon's batch files and single command lines the
// way the Windows command interpreter does, without a shell.
#include "interpreter.h"

#include "core/cmdline.h"
#include "core/spawn.h"

#include <cstdio>
#include <string>

namespace {

const char kUsage[] =
    "skribbon-cmd: the command interpreter of Skribbon (no shell, no variables).\n"
    "Usage: skribbon-cmd /c BATCHFILE.bat | skribbon-cmd /c COMMAND LINE\n";

bool IsRunSwitch(const std::string& arg) { return arg == "/c" || arg == "/C"; }

bool IsBlankText(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!IsRunSwitch(argv[1]) || argc < 3) {
        std::fputs(kUsage, stderr);
        return 1;
    }

    // A batch path with blanks may arrive split into several arguments.
    std::string joined = argv[2];
    for (int i = 3; i < argc; ++i) joined += std::string(" ") + argv[i];
    if (IsBlankText(joined)) {
        std::fputs(kUsage, stderr);
        return 1;
    }

    skcmd::Interpreter interpreter(sk::spawn::ExecutableDir());
    if (skcmd::IsBatchFile(joined)) return interpreter.RunBatch(joined);

    std::string line;
    for (int i = 2; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += sk::cmdline::QuoteArgument(argv[i]);
    }
    return interpreter.RunSingle(line);
}
