// SPDX-License-Identifier: GPL-3.0-or-later
// The two calls of the converter:
//   bugbmp.exe DATABASE     the listing report on standard output
//   bugbmp.exe DATABASE N   sketch N written as N.bmp into the output folder
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "palm_database.h"
#include "report.h"
#include "sketch.h"

namespace bugbmp {

// "BugBMP 2.05 - ...": the first line of the report and the --version text.
std::string VersionLine();

// One sketch's line of the report (report.h).
std::string SketchLine(size_t number, const Sketch& sketch, bool damaged);

// Runs the converter on args (without the program name). out is what
// goes to standard output, err to standard error; images are written into
// outputDir ("" = the current folder). Returns the exit code.
int Run(const std::vector<std::string>& args, const std::string& outputDir, std::string& out,
        std::string& err);

}  // namespace bugbmp
