// SPDX-License-Identifier: GPL-3.0-or-later
// skribbon-thumbnailer: see thumbnailer.h for the call.
#include <cstdio>
#include <string>
#include <vector>

#include "thumbnailer.h"

int main(int argc, char** argv) {
    // The paths stay the bytes they were given: no conversion to text.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string out, err;
    const int code = thumbnailer::Run(args, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    return code;
}
