// SPDX-License-Identifier: GPL-3.0-or-later
// The committed demo database is what its generator writes, and the
// converter reads every sketch of it.
#include <gtest/gtest.h>

#include "../../samples/sample_database.h"
#include "bugbmp_harness.h"

namespace {

using namespace bugbmp_test;

// The folder macro and the rest of the path are adjacent string literals, so SK_SOURCE_DIR has to
// expand to a quoted string.
const std::string kSample = SK_SOURCE_DIR "/samples/diddlebugdb.pdb";

TEST(Sample, CommittedFileIsWhatTheGeneratorWrites) {
    const auto committed = fixtures::ReadFile(kSample);
    ASSERT_FALSE(committed.empty()) << kSample;
    EXPECT_TRUE(committed == sample::SampleDatabase())
        << "samples/diddlebugdb.pdb is stale: build make-sample, run it and commit the file";
}

TEST_F(ConverterTest, SampleListsAndExtractsEverySketch) {
    const auto sketches = sample::SampleSketches();
    const Result list = Convert({kSample});
    EXPECT_EQ(list.code, 0) << list.err;
    const auto lines = list.OutLines();
    // Two lines are not sketches: the one before the total, and the total itself in lines[1]. This
    // is an ASSERT because the next lines index into the list.
    ASSERT_EQ(lines.size(), sketches.size() + 2) << list.out;
    EXPECT_EQ(lines[1], "Database format: Compressed.  Total: " + std::to_string(sketches.size()) + " bitmap(s).");
    EXPECT_EQ(lines.back(), "    8  160x160  \"Map to the caf\xc3\xa9\"");
    // Sketch numbers on the command line and in the BMP names start at 1, the vector at 0, hence
    // sketches[n - 1] below.
    for (size_t n = 1; n <= sketches.size(); ++n) {
        ASSERT_EQ(Convert({kSample, std::to_string(n)}).code, 0);
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(fixtures::ReadBmp(dir_ + "/" + std::to_string(n) + ".bmp", w, h, pixels));
        EXPECT_TRUE(pixels == sketches[n - 1].bitmap) << "sketch " << n;
        // A sketch, not an empty page.
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](uint8_t b) { return b != 0; }), 40) << n;
    }
}

}  // namespace
