// SPDX-License-Identifier: GPL-3.0-or-later
// skribbon-thumbnailer: the first readable sketch of a Diddle or DiddleBug
// database as a PNG picture, for file managers that follow the freedesktop
// thumbnailer convention (share/thumbnailers/skribbon.thumbnailer):
//   skribbon-thumbnailer -s SIZE DATABASE OUTPUT
#pragma once
#include <string>
#include <vector>

namespace thumbnailer {

enum ExitCode {
    kDone = 0,
    kUsage = 1,
    kUnreadableDatabase = 2,  // not a sketch database, unreadable or too large
    kNoReadableSketch = 3,
    kOutputNotWritable = 5,
};

// The largest SIZE taken. File managers ask for 1024 at most; the bound
// keeps the picture in memory small whatever the command line says.
constexpr int kMaxSize = 4096;

// Runs the thumbnailer on args (without the program name). out is what
// goes to standard output (help, version), err to standard error. Returns
// the exit code; on any failure OUTPUT is left as it was.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace thumbnailer
