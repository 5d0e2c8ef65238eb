// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the demo database samples/diddlebugdb.pdb (or the path given).
// Run by hand after changing sample_database.h, then commit the file.
#include <cstdio>
#include <string>

#include "sample_database.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: make-sample [OUTPUT]\n");
        return 1;
    }
    const std::string path = argc == 2 ? argv[1] : SK_SAMPLE_PATH;
    if (!fixtures::WriteFile(path, sample::SampleDatabase())) {
        std::fprintf(stderr, "make-sample: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
