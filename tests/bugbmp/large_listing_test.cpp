// SPDX-License-Identifier: GPL-3.0-or-later
// A large listing: every sketch gets its own verdict, in its own place,
// in number order, past damaged and deleted ones.
#include "bugbmp_harness.h"

#include <set>

namespace bugbmp_test {
namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(ConverterTest, LargeListingKeepsEachSketchsVerdictInPlace) {
    constexpr int kCount = 3000;  // as many as a long-kept database holds
    // Damaged ones first, last, side by side, around powers of two and
    // scattered between; deleted ones too.
    const std::set<int> damaged = {1, 2, 511, 512, 513, 1023, 1024, 1500, 2047, 2048, 2999, 3000};
    const std::set<int> deleted = {5, 700, 1700};
    std::vector<Bytes> records;
    std::vector<bool> deletedFlags;
    std::vector<int> listedNumberOf;  // record index -> listed number (0 = deleted)
    int number = 0;
    for (int i = 1; i <= kCount + static_cast<int>(deleted.size()); ++i) {
        fixtures::Sketch s{"n" + std::to_string(i), fixtures::PatternBitmap(i % 97), "", false};
        Bytes r = fixtures::MakeDiddleBugRecord(s);
        const bool isDeleted = deleted.count(i) > 0;
        if (!isDeleted) ++number;
        if (!isDeleted && damaged.count(number)) r.resize(r.size() - 40);  // runs end short
        records.push_back(r);
        deletedFlags.push_back(isDeleted);
    }
    const std::string db = Database(fixtures::MakePdb("DiddleBugDB", "DIDB", records, deletedFlags));
    const Result list = Convert({db});
    ASSERT_EQ(list.code, 0) << list.err;
    const auto lines = list.OutLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kCount) + 2);
    EXPECT_EQ(lines[1], "Database format: Compressed.  Total: 3000 bitmap(s).");
    for (int n = 1; n <= kCount; ++n) {
        const std::string& line = lines[static_cast<size_t>(n) + 1];
        char head[16];
        std::snprintf(head, sizeof head, "%5d  ", n);
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        EXPECT_EQ(line.find("  damaged") != std::string::npos, damaged.count(n) > 0) << line;
    }
    // Names follow their records past the deleted ones: sketch 5 is record 6.
    EXPECT_NE(lines[6].find("\"n6\""), std::string::npos) << lines[6];
}

}  // namespace
}  // namespace bugbmp_test
