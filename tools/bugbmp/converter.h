// SPDX-License-Identifier: GPL-3.0-or-later
// The two calls of the converter:
//   bugbmp.exe DATABASE     the listing report on standard output
//   bugbmp.exe DATABASE N   sketch N written as N.bmp into the output folder
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "palm_database.h"
#include "sketch.h"

namespace bugbmp {

enum ExitCode {
    kDone = 0,
    kUsage = 1,
    kUnreadableDatabase = 2,
    kNoSuchSketch = 3,
    kDamagedSketch = 4,
    kOutputNotWritable = 5,
};

// "BugBMP 2.05 - ...": the first line of the report and the --version text.
std::string VersionLine();

// "Database format: Compressed.  Total: 12 bitmap(s)." Skribbon reads the
// count from character 38 (Uncompressed: 40) up to " bitmap(s).".
std::string TotalLine(const KindInfo& format, size_t count);

// One line per sketch: number, size, "damaged" where it cannot be
// decoded, and the quoted name when it has one.
std::string SketchLine(size_t number, const Sketch& sketch, bool damaged);
// The same line added to the end of out.
void AppendSketchLine(std::string& out, size_t number, const Sketch& sketch, bool damaged);

// Runs the converter on args (without the program name). out is what
// goes to standard output, err to standard error; images are written into
// outputDir ("" = the current folder). Returns the exit code.
int Run(const std::vector<std::string>& args, const std::string& outputDir, std::string& out,
        std::string& err);

}  // namespace bugbmp
