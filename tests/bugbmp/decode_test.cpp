// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's reading and decoding, in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bugbmp/bmp_writer.h"
#include "bugbmp/palm_database.h"
#include "bugbmp/sketch.h"
#include "pdbwriter/pdb_writer.h"

namespace {

using namespace bugbmp;

// Exercises database reading, run decoding, name display and bitmap writing by direct calls on
// bytes held in memory. For whole databases, the fixtures build the bytes, a MemorySource serves
// them, ReadDatabase fills a Database with the sketch list, and ReadSketch then takes a zero-based
// index into that list, so the two calls must come in that order. Run codes skip the database and
// go straight to DecodeRuns and CheckRuns, which must agree in verdict and in reason. DisplayName
// and EncodeBmp are also called alone and compared with bytes written out by hand.
struct KindCase {
    const char* label;  // the database name
    // Side of the square sketch in pixels, at one bit per pixel: 160 gives 20 bytes a row and 3200
    // bytes in all, 320 gives 12800.
    int size;
    // When false, the name given to the fixture must read back as an empty string.
    bool named;
};

const KindCase kKinds[] = {
    {"DiddleBugDB", 160, true},
    {"DiddleBugHRDB", 320, true},
    {"DiddleDB", 160, false},
    {"DoodleDB", 160, false},
    {"DiddleIDB", 160, true},
};

TEST(Decode, EveryKindGivesBackItsBitmapsAndNames) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.label);
        auto sketches = fixtures::PatternSketches(3, k.size);
        // All white, all black and literal runs at their longest.
        std::fill(sketches[1].bitmap.begin(), sketches[1].bitmap.end(), 0xFF);
        sketches[2].bitmap.assign(sketches[2].bitmap.size(), 0);
        // Leaves two zero bytes between the 0x5A bytes, so no byte value repeats more than twice
        // in a row.
        for (size_t i = 0; i < sketches[2].bitmap.size(); i += 3) sketches[2].bitmap[i] = 0x5A;
        const auto bytes = fixtures::MakeDatabase(k.label, sketches);
        MemorySource source(bytes);
        Database db;
        std::string reason;
        ASSERT_TRUE(ReadDatabase(source, db, reason)) << reason;
        ASSERT_EQ(std::string(db.format->dbName), k.label);
        ASSERT_EQ(db.sketches.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            Sketch s;
            std::string why;
            ASSERT_EQ(ReadSketch(source, db, i, s, why), SketchStatus::Ok) << why;
            EXPECT_EQ(s.width, k.size);
            EXPECT_EQ(s.height, k.size);
            EXPECT_TRUE(s.bitmap == sketches[i].bitmap) << "sketch " << i + 1;
            EXPECT_EQ(s.name, k.named ? sketches[i].name : "");
        }
    }
}

TEST(Decode, DeletedRecordsAreLeftOutAndKeepTheirPlaceInTheList) {
    auto sketches = fixtures::PatternSketches(4);
    sketches[0].deleted = true;
    sketches[2].deleted = true;
    const auto bytes = fixtures::MakeDiddleBugDB(sketches);
    MemorySource source(bytes);
    Database db;
    std::string reason;
    ASSERT_TRUE(ReadDatabase(source, db, reason)) << reason;
    ASSERT_EQ(db.sketches.size(), 2u);
    // entry is the one-based place in the record list with deleted records counted: records 1 and
    // 3 are deleted, so the two that remain report 2 and 4.
    EXPECT_EQ(db.sketches[0].entry, 2u);
    EXPECT_EQ(db.sketches[1].entry, 4u);
    Sketch s;
    std::string why;
    // The index counts listed sketches, not records: index 1 is the second survivor, which is
    // record 4.
    ASSERT_EQ(ReadSketch(source, db, 1, s, why), SketchStatus::Ok);
    EXPECT_EQ(s.name, "Sketch 4");
    EXPECT_TRUE(s.bitmap == sketches[3].bitmap);
}

// Runs into a bitmap of 8 bytes.
TEST(Decode, RunsMustFillTheBitmapExactly) {
    struct Case {
        const char* label;
        std::vector<uint8_t> runs;
        bool ok;
        std::vector<uint8_t> bitmap;  // when ok
        const char* why;              // fragment, when not
    };
    // A head byte below 0x80 gives head + 1 white bytes (0x00); 0x80 to 0xBF gives the low six
    // bits + 1 black bytes (0xFF); from 0xC0 up, that many literal bytes follow. The first case is
    // thus 2 white, 3 black and 3 literal bytes, 8 in all. In the last, 4 + 4 would fill the
    // bitmap, but only two of the four literals are there, so the reason is the code's end and not
    // an overflow.
    const Case cases[] = {
        {"white, black, literal", {0x01, 0x82, 0xC2, 0x12, 0x34, 0x56}, true,
         {0, 0, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0x56}, ""},
        {"one white run of all", {0x07}, true, std::vector<uint8_t>(8, 0), ""},
        {"white run one too long", {0x08}, false, {}, "overflow"},
        {"black run past the end", {0x05, 0x82}, false, {}, "overflow"},
        {"literal run past the end", {0x03, 0xC4, 1, 2, 3, 4, 5}, false, {}, "overflow"},
        {"a run after the bitmap is full", {0x07, 0x00}, false, {}, "overflow"},
        {"ends short", {0x03, 0x81}, false, {}, "end short of the bitmap (6 of 8"},
        {"no runs at all", {}, false, {}, "end short"},
        {"literal cut off", {0x03, 0xC3, 1, 2}, false, {}, "ends inside a run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // 0xEE occurs in none of the expected bitmaps, so a byte the decoder failed to write shows
        // up in the comparison.
        std::vector<uint8_t> out(8, 0xEE);
        std::string why;
        EXPECT_EQ(DecodeRuns(c.runs.data(), c.runs.size(), out, why), c.ok);
        if (c.ok) EXPECT_EQ(out, c.bitmap);
        else EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The listing's check: the same verdict and reason, no bitmap.
        std::string checkWhy;
        EXPECT_EQ(CheckRuns(c.runs.data(), c.runs.size(), 8, checkWhy), c.ok);
        EXPECT_EQ(checkWhy, why);
    }
}

// Cutting a database anywhere never reads past the cut, and whatever
// still decodes is what was written.
TEST(Decode, TruncatedDatabasesDecodeOnlyWhatIsWhole) {
    const auto sketches = fixtures::PatternSketches(3);
    for (const auto& bytes : {fixtures::MakeDiddleBugDB(sketches), fixtures::MakeDiddleDB(sketches, "DiddleIDB")}) {
        // Counts the cuts at which the third sketch still decodes. Without it the sweep could pass
        // with every cut refused.
        size_t whole = 0;
        // The bound is inclusive, so the last pass reads the complete database.
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            MemorySource source(bytes.data(), cut);  // only the first cut bytes exist
            Database db;
            std::string reason;
            if (!ReadDatabase(source, db, reason)) {
                EXPECT_FALSE(reason.empty());
                continue;
            }
            for (size_t i = 0; i < db.sketches.size(); ++i) {
                Sketch s;
                std::string why;
                const SketchStatus status = ReadSketch(source, db, i, s, why);
                // A cut may make a sketch damaged, but must not be reported as a source that can't
                // be read.
                ASSERT_NE(status, SketchStatus::Unreadable) << "cut " << cut;
                if (status == SketchStatus::Ok) {
                    EXPECT_TRUE(s.bitmap == sketches[i].bitmap) << "cut " << cut << " sketch " << i;
                    if (i == 2) ++whole;
                } else {
                    EXPECT_FALSE(why.empty());
                }
            }
        }
        EXPECT_GT(whole, 0u);  // the sweep reached the complete file
    }
}

// Run codes of every shape: the check the listing makes and the decoder
// come to the same verdict, the one each code deserves.
TEST(Decode, EveryRunCodeGetsTheVerdictItDeserves) {
    using Bytes = std::vector<uint8_t>;
    const Bytes good = fixtures::EncodeRuns(fixtures::PatternBitmap(7));
    // Changes a copy, so every case starts from the same intact code.
    auto with = [&](auto change) { Bytes b = good; change(b); return b; };
    struct Code {
        const char* label;
        Bytes runs;
        size_t total;
        bool fits;
    };
    std::vector<Code> codes = {
        {"a whole sketch", good, 3200, true},
        {"its last byte cut off", with([](Bytes& b) { b.pop_back(); }), 3200, false},
        {"one run more", with([](Bytes& b) { b.push_back(0x00); }), 3200, false},
        {"a literal run that runs past the end", with([](Bytes& b) { b.push_back(0xC5); b.push_back(1); }), 3200, false},
        {"a sketch one byte short of the bitmap", good, 3201, false},
        {"the longest white runs", Bytes(25, 0x7F), 3200, true},
        {"the longest black runs", Bytes(50, 0xBF), 3200, true},
        {"one white run", Bytes{0x07}, 8, true},
        {"literal runs only", Bytes{0xC3, 1, 2, 3, 4, 0xC3, 5, 6, 7, 8}, 8, true},
        {"literal cut off", Bytes{0x03, 0xC3, 1, 2}, 8, false},
        {"no runs at all", Bytes{}, 8, false},
    };
    // Long codes of random heads, valid and not, of short and long
    // lengths (one byte, 63, 64, 65, ...).
    uint32_t seed = 12345;
    // The fixed seed gives the same codes on each run, so a failing index can be reproduced. The
    // high half is used because the low bits of such a generator repeat after short periods.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return seed >> 16; };
    for (const size_t length : {1u, 2u, 63u, 64u, 65u, 127u, 128u, 129u, 500u, 1151u, 4000u}) {
        for (int variant = 0; variant < 6; ++variant) {
            Bytes runs;
            size_t filled = 0;
            while (runs.size() < length) {
                const uint8_t head = static_cast<uint8_t>(next());
                runs.push_back(head);
                // Bytes of bitmap this head yields: 0x7F gives 128, 0xBF and 0xFF give 64. For a
                // literal it is also the number of bytes to append, which can carry the code up to
                // 64 bytes past length.
                size_t n = (head & 0x80) ? (head & 0x3Fu) + 1 : (head & 0x7Fu) + 1;
                filled += n;
                if ((head & 0xC0) == 0xC0)
                    while (n-- > 0) runs.push_back(static_cast<uint8_t>(next()));
            }
            // Even variants fit exactly; odd ones are cut inside or miss a byte.
            const bool cut = variant % 2 == 1;
            // Dropping the last byte loses either a whole run or the end of a literal, while the
            // total still counts it.
            if (cut && variant == 1) runs.pop_back();
            // Variants 3 and 5 keep the code intact and ask for one byte less than it yields, so
            // the last run overflows.
            codes.push_back({"random", runs, filled - (cut && variant != 1 ? 1 : 0), !cut});
        }
    }
    // Far longer than any sketch data.
    codes.push_back({"a code of 2^24 + 1 bytes", Bytes((size_t{1} << 24) + 1, 0x00), (size_t{1} << 24) + 1, true});

    for (size_t i = 0; i < codes.size(); ++i) {
        const Code& c = codes[i];
        std::string why;
        ASSERT_EQ(CheckRuns(c.runs.data(), c.runs.size(), c.total, why), c.fits) << c.label << " " << i;
        // The reason must stay empty on success and be filled on failure.
        EXPECT_EQ(why.empty(), c.fits) << c.label << " " << i;
        std::vector<uint8_t> out(c.total);
        std::string decodeWhy;
        EXPECT_EQ(DecodeRuns(c.runs.data(), c.runs.size(), out, decodeWhy), c.fits) << c.label << " " << i;
        EXPECT_EQ(decodeWhy, why) << c.label << " " << i;
    }
}

TEST(Decode, NamesAreShownOnOneLineAsUtf8) {
    const struct {
        std::string raw, shown;
    } cases[] = {
        {"Plain name", "Plain name"},
        {"tab\there\r\nnext\x7f", "tab?here??next?"},
        {"caf\xe9 \xfc", "caf\xc3\xa9 \xc3\xbc"},
        {"\x80uro \x81", "\xe2\x82\xacuro ?"},  // 0x81 has no character in code page 1252
        {std::string(200, 'x'), std::string(kMaxNameBytes, 'x')},
    };
    // Each control byte becomes its own "?", so "\r\n" gives two. Code page 1252 bytes become
    // UTF-8: 0xE9 turns into C3 A9.
    for (const auto& c : cases) EXPECT_EQ(DisplayName(c.raw), c.shown) << c.raw;
}

TEST(Decode, BitmapHeaderIsTheOneWindowsExpects) {
    auto rows = fixtures::PatternBitmap(5);
    const auto bmp = EncodeBmp(160, 160, rows);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
    };
    // 14 bytes of file header, 40 of info header and 8 of palette make 62; rows of 20 bytes are
    // already a multiple of four and need no padding.
    ASSERT_EQ(bmp.size(), 62u + 20 * 160);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(u32(2), bmp.size());
    EXPECT_EQ(u32(10), 62u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(static_cast<int32_t>(u32(22)), 160);  // positive: bottom-up
    EXPECT_EQ(bmp[28], 1);                          // one bit per pixel
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(46), 2u);
    const std::vector<uint8_t> palette(bmp.begin() + 54, bmp.begin() + 62);
    // Entry 0 is white and entry 1 black, matching the sketches' own bits, so rows can go out
    // without being inverted.
    EXPECT_EQ(palette, (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
    // The top row of the sketch is the last row of the file.
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + 20, bmp.end() - 20));
}

TEST(Decode, RowsArePaddedToFourBytes) {
    // 24 pixels: 3 bytes a row, 4 in the file.
    const std::vector<uint8_t> rows = {0x80, 0x00, 0x01, 0xFF, 0xFF, 0xFF};
    const auto bmp = EncodeBmp(24, 2, rows);
    ASSERT_EQ(bmp.size(), 62u + 8);
    // The second row comes first, and each row ends in one zero byte of padding.
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin() + 62, bmp.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0, 0x80, 0x00, 0x01, 0}));
}

}  // namespace
