// SPDX-License-Identifier: GPL-3.0-or-later
// Backups copied badly: a file that ends early keeps every sketch its
// record list names. What is whole is listed and converted; what the cut
// took is listed "damaged" and its per-image run ends with status 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bugbmp/details.h"
#include "bugbmp_harness.h"

namespace {

using namespace bugbmp_test;
using Bytes = std::vector<uint8_t>;

// A small drawing (a block whose place depends on seed): short run code,
// so that a record is mostly its note.
std::vector<uint8_t> Drawing(int seed) {
    auto b = fixtures::BlankBitmap();
    const int bx = (seed * 13) % 140, by = (seed * 29) % 140;
    for (int y = by; y < by + 12; ++y)
        for (int x = bx; x < bx + 12; ++x) fixtures::SetPixel(b, 160, x, y);
    return b;
}

// A DiddleBug record of exactly size bytes: the note fills what the
// drawing and the name leave.
Bytes RecordOfSize(int seed, size_t size) {
    fixtures::Sketch s{"Sketch " + std::to_string(seed), Drawing(seed), ""};
    const size_t bare = fixtures::MakeDiddleBugRecord(s).size();
    s.note.assign(size - bare, 'n');
    Bytes rec = fixtures::MakeDiddleBugRecord(s);
    EXPECT_EQ(rec.size(), size);
    return rec;
}

// 250 sketches in 281008 bytes; the first 177 records larger than the rest,
// so that record 178 starts after byte 200000 while 177's drawing and name
// lie before it and only its note is cut.
Bytes TwoHundredFifty() {
    std::vector<Bytes> records;
    for (int i = 1; i <= 250; ++i) records.push_back(RecordOfSize(i, i <= 177 ? 1120 : i <= 200 ? 1106 : 1105));
    return fixtures::MakePdb("DiddleBugDB", "DIDB", records);
}

uint32_t RecordOffset(const Bytes& db, size_t i) {
    return static_cast<uint32_t>(db[78 + 8 * i] << 24 | db[79 + 8 * i] << 16 | db[80 + 8 * i] << 8 | db[81 + 8 * i]);
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// "." a whole sketch, "D" a damaged one, in listing order.
std::string Verdicts(const std::vector<std::string>& lines) {
    std::string v;
    for (size_t i = 2; i < lines.size(); ++i) v += lines[i].find("  damaged") != std::string::npos ? 'D' : '.';
    return v;
}

TEST_F(ConverterTest, ACutOffDatabaseListsEverySketchItsRecordListNames) {
    const Bytes full = TwoHundredFifty();
    ASSERT_EQ(full.size(), 281008u);
    ASSERT_GT(RecordOffset(full, 177), 200000u);  // record 178 starts past the cut
    const auto three = fixtures::PatternSketches(3);
    const Bytes bug3 = fixtures::MakeDiddleBugDB(three);
    const Bytes diddle3 = fixtures::MakeDiddleDB(three, "DiddleDB");
    Bytes farLast = bug3;
    fixtures::PutU32(farLast, 78 + 16, 0xFFFFFFF0u);
    auto withDeleted = three;
    withDeleted[2].deleted = true;
    const Bytes bugDeleted = fixtures::MakeDiddleBugDB(withDeleted);

    const struct {
        const char* label;
        Bytes db;
        std::string verdicts;
        const char* why;             // of the first damaged sketch
        std::vector<uint8_t> lastWhole;  // the bitmap of the last whole sketch
        const char* format = "Compressed";
    } cases[] = {
        {"the first 200000 of 281008 bytes", Cut(full, 200000), std::string(177, '.') + std::string(73, 'D'),
         "the record starts past the end of the file", Drawing(177)},
        {"cut inside the second record", Cut(bug3, RecordOffset(bug3, 1) + 300), ".DD",
         "the record runs past the end of the file", three[0].bitmap},
        // An empty last record: nothing tells it from one stored empty.
        {"cut where the third record starts", Cut(bug3, RecordOffset(bug3, 2)), "..D", "too short",
         three[1].bitmap},
        {"last record far past the end", farLast, "..D", "starts past the end", three[1].bitmap},
        {"Diddle records cut", Cut(diddle3, RecordOffset(diddle3, 1) + 3000), ".DD", "runs past the end",
         three[0].bitmap, "Uncompressed"},
        // Entries cut away take their records with them; whole ones stay.
        {"cut inside the record list", Cut(bug3, 78 + 8 + 3), "D", "starts past the end", {}},
        {"cut after two entries", Cut(bug3, 78 + 16 + 4), "DD", "starts past the end", {}},
        {"a deleted record past the cut", Cut(bugDeleted, RecordOffset(bugDeleted, 1) + 10), ".D",
         "runs past the end", three[0].bitmap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string db = Database(c.db);
        const Result list = Convert({db});
        ASSERT_EQ(list.code, 0) << list.out;
        const auto lines = list.OutLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "Database format: " + std::string(c.format) + ".  Total: " + std::to_string(c.verdicts.size()) + " bitmap(s).");
        EXPECT_EQ(Verdicts(lines), c.verdicts);

        // The in-process reading agrees, sketch for sketch.
        bugbmp::DatabaseDetails details;
        std::string reason;
        ASSERT_TRUE(bugbmp::ReadDetailsFile(db, details, reason)) << reason;
        std::string detailVerdicts;
        for (const auto& s : details.sketches) detailVerdicts += s.damaged ? 'D' : '.';
        EXPECT_EQ(detailVerdicts, c.verdicts);

        const size_t firstDamaged = c.verdicts.find('D');
        const std::string n = std::to_string(firstDamaged + 1);
        const Result damaged = Convert({db, n});
        EXPECT_EQ(damaged.code, 4);
        EXPECT_EQ(damaged.err.rfind("bugbmp: sketch " + n + " is damaged: ", 0), 0u) << damaged.err;
        EXPECT_NE(damaged.err.find(c.why), std::string::npos) << damaged.err;
        EXPECT_EQ(Convert({db, std::to_string(c.verdicts.size())}).code, 4);
        EXPECT_TRUE(Leftovers().empty());
        if (firstDamaged > 0) {
            // The last whole sketch is written pixel for pixel.
            const Result whole = Convert({db, std::to_string(firstDamaged)});
            EXPECT_EQ(whole.code, 0) << whole.err;
            int w = 0, h = 0;
            std::vector<uint8_t> pixels;
            ASSERT_TRUE(fixtures::ReadBmp(dir_ + "/" + std::to_string(firstDamaged) + ".bmp", w, h, pixels));
            EXPECT_TRUE(pixels == c.lastWhole);
            fs::remove(dir_ + "/" + std::to_string(firstDamaged) + ".bmp");
        }
    }
}

}  // namespace
