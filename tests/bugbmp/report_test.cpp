// SPDX-License-Identifier: GPL-3.0-or-later
// The report is one contract: what the real bugbmp.exe writes, Skribbon's
// readers (report.h) read back as the count, the format and the names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bugbmp/kinds.h"
#include "bugbmp/report.h"
#include "bugbmp/sketch.h"
#include "bugbmp_harness.h"

namespace {

using namespace bugbmp_test;
namespace report = bugbmp::report;

// Names that test the quoting: quote marks, blanks at either end, text
// that looks like a total line, bytes the report shows otherwise.
const std::vector<std::string> kNames = {
    "Plain", "", " say \"hi\" ", "x Total: 99 bitmap(s).", "damaged", "Caf\xe9\t\x01", "\"",
};

TEST_F(ConverterTest, WhatTheConverterListsIsWhatSkribbonReads) {
    for (const bugbmp::KindInfo& kind : bugbmp::kKinds) {
        SCOPED_TRACE(kind.dbName);
        auto sketches = fixtures::PatternSketches(static_cast<int>(kNames.size()), kind.width);
        for (size_t i = 0; i < kNames.size(); ++i) sketches[i].name = kNames[i];
        const Result r = Convert({Database(fixtures::MakeDatabase(kind.dbName, sketches),
                                           std::string(kind.dbName) + ".pdb")});
        ASSERT_EQ(r.code, bugbmp::kDone) << r.err;
        const std::vector<std::string> lines = r.OutLines();

        // The first total line, the one Skribbon takes.
        size_t at = 0;
        while (at < lines.size() && !report::IsTotalLine(lines[at])) ++at;
        ASSERT_LT(at, lines.size()) << r.out;
        EXPECT_EQ(report::FormatOfTotalLine(lines[at]), kind.compressed);
        EXPECT_EQ(report::CountOfTotalLine(lines[at], kind.compressed),
                  static_cast<std::int64_t>(sketches.size()));

        // Every line after it is a sketch's, in order, with its shown name.
        ASSERT_EQ(lines.size() - at - 1, sketches.size()) << r.out;
        for (size_t i = 0; i < sketches.size(); ++i) {
            const std::optional<report::SketchEntry> entry = report::ReadSketchLine(lines[at + 1 + i]);
            ASSERT_TRUE(entry) << lines[at + 1 + i];
            EXPECT_EQ(entry->number, static_cast<int>(i + 1));
            EXPECT_EQ(entry->name, kind.named ? bugbmp::DisplayName(kNames[i]) : "") << lines[at + 1 + i];
        }
    }
}

// A damaged sketch's line as the converter writes it, and lines no
// converter writes: a report from elsewhere never gives a sketch it does
// not hold.
TEST(Report, SketchLinesAndLinesOfNoSketch) {
    struct Case {
        const char* line;
        std::optional<int> number;
        const char* name;
    };
    const Case cases[] = {
        {"    2  160x160  damaged  \"Broken\"", 2, "Broken"},
        {"   12  320x320  damaged", 12, ""},
        {"\t7\t160x160\tdamaged \"x\"  ", 7, "x"},  // tabs and blanks as they come
        {"    3  160x160  \"a\" \"b\"", 3, "a\" \"b"},  // up to the last quote mark
        {"    0  160x160", std::nullopt, ""},
        {"99999999999  160x160", std::nullopt, ""},
        {"    1  160 x 160", std::nullopt, ""},
        {"    1  160x160\"x\"", std::nullopt, ""},
        {"    1  160x160  \"unclosed", std::nullopt, ""},
        {"    1  160x160  \"", std::nullopt, ""},
        {"    1  160x160  damagedx", std::nullopt, ""},
        {"    1  160x160  note", std::nullopt, ""},
        {"Database format: Compressed.  Total: 3 bitmap(s).", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<report::SketchEntry> entry = report::ReadSketchLine(c.line);
        ASSERT_EQ(entry.has_value(), c.number.has_value()) << c.line;
        if (!entry) continue;
        EXPECT_EQ(entry->number, *c.number) << c.line;
        EXPECT_EQ(entry->name, c.name) << c.line;
    }
}

TEST(Report, TotalLinesAndTheirCounts) {
    struct Case {
        const char* line;
        bool total;
        std::optional<bool> compressed;
        std::optional<std::int64_t> count;  // in the line's format
    };
    const Case cases[] = {
        {"Database format: Compressed.  Total: 12 bitmap(s).", true, true, 12},
        {"Database format: Uncompressed.  Total: 7 bitmap(s).", true, false, 7},
        {"Database format: Compressed.  Total:   345 bitmap(s).", true, true, 345},
        {"Database format: Compressed.  Total: -3 bitmap(s).", true, true, -3},
        {"Database format: Compressed.  Total: many bitmap(s).", true, true, std::nullopt},
        {"Database format: Compressed.  Total: 99999999999999999999 bitmap(s).", true, true, std::nullopt},
        {"Database format: Compressed.  Total: 2.5 bitmap(s).", true, true, std::nullopt},
        {"Database format: Compressed.  Total: +-2 bitmap(s).", true, true, std::nullopt},
        {"Database format: Uncompressed.  Total: 3 bitmap(s).\r", false, false, std::nullopt},
        {"x Total: bitmap(s).", false, std::nullopt, std::nullopt},
        {"Total: 3 bitmap(s).", false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(report::IsTotalLine(c.line), c.total) << c.line;
        EXPECT_EQ(report::FormatOfTotalLine(c.line), c.compressed) << c.line;
        if (c.total) {
            EXPECT_EQ(report::CountOfTotalLine(c.line, *c.compressed), c.count) << c.line;
        }
    }
    // The count's column is the format's: read in the other, it is cut.
    EXPECT_EQ(report::CountOfTotalLine("Database format: Compressed.  Total: 12 bitmap(s).", false),
              std::nullopt);
    EXPECT_EQ(report::TotalLine(true, 12), "Database format: Compressed.  Total: 12 bitmap(s).");
}

}  // namespace
