// SPDX-License-Identifier: GPL-3.0-or-later
// What a sketch holds besides its picture, read by the converter's library
// from databases written field by field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bugbmp/details.h"
#include "bugbmp_harness.h"
#include "pdbwriter/pdb_writer.h"

namespace {

using namespace bugbmp;
using Bytes = std::vector<uint8_t>;
using fixtures::PackDate;
using fixtures::PalmSeconds;
using fixtures::RepeatInfo;
using bugbmp_test::Result;

// Gives back a value, so it can only use EXPECT: gtest's ASSERT macros return nothing and need a
// void function. After a refused read the caller still gets a DatabaseDetails, so a test checks
// the sketch count before it indexes.
DatabaseDetails Details(const Bytes& bytes) {
    MemorySource source(bytes);
    DatabaseDetails details;
    std::string reason;
    EXPECT_TRUE(ReadDetails(source, details, reason)) << reason;
    return details;
}

// Three sketches as a person keeps them, one deleted between them.
Bytes KeptDatabase() {
    // Four records, of which index 1 is deleted: sk[0], sk[2] and sk[3] are read back as sketches
    // 1, 2 and 3.
    auto sk = fixtures::PatternSketches(4);
    sk[0].name = "Harbour view";
    // \xe9 is one byte, the é of the Palm's character set. A hex escape takes in every hex digit
    // after it, so the character that follows must not be 0-9 or a-f; here a blank ends it.
    sk[0].note = "Low tide\nat six\n\tCaf\xe9 by the pier";
    sk[0].category = 2;
    sk[0].isPrivate = true;
    sk[0].flags = fixtures::kAlarmSet | fixtures::kLocked;
    sk[0].alarm = PalmSeconds(2004, 3, 1, 8, 30, 15);
    sk[0].priority = 1;
    // Every 2 weeks on Monday and Thursday until 30 June 2004.
    sk[0].repeat = RepeatInfo(fixtures::RepeatWeekly, PackDate(2004, 6, 30), 2, 0b0010010);
    sk[1].deleted = true;
    sk[2].name = "Hills";
    sk[2].flags = fixtures::kCountdown;      // no alarm flag: the seconds mean nothing
    // A date that would read well, so a missing alarm in the details can only come from the flag
    // that is not set.
    sk[2].alarm = PalmSeconds(2003, 1, 1);
    // The day is week * 7 + weekday, weeks from 0 and Sunday as 0: 4 * 7 + 5 = 33 is the fifth
    // week's Friday, which is put in words as the last Friday.
    sk[2].repeat = RepeatInfo(fixtures::RepeatMonthlyByDay, fixtures::kNoEndDate, 1, 4 * 7 + 5);
    sk[2].category = 15;
    sk[3].name = "";
    fixtures::DatabaseInfo info;
    info.created = PalmSeconds(2003, 5, 17, 9, 0, 0);
    // The last second of a leap day: a slip of one second or one day would show in the date read
    // back.
    info.modified = PalmSeconds(2004, 2, 29, 23, 59, 59);
    info.backedUp = 0;
    // Sixteen names, numbered 0 to 15, so the last one also checks the end of the list. Bits 2 and
    // 15 of the mask belong to the two names that differ from the usual ones.
    info.appInfo = fixtures::CategoryList({"Unfiled", "Business", "Harbours", "", "", "", "", "", "", "", "", "",
                                           "", "", "", "Caf\xe9s"},
                                          0b1000000000000100);
    return fixtures::MakeDatabase("DiddleBugDB", sk, info);
}

TEST(Details, EveryFieldOfADiddleBugSketchAsTheRecordHoldsIt) {
    const Bytes bytes = KeptDatabase();
    const DatabaseDetails db = Details(bytes);
    EXPECT_EQ(db.name, "DiddleBugDB");
    EXPECT_EQ(db.kind, Kind::DiddleBug);
    EXPECT_EQ(db.fileSize, bytes.size());
    EXPECT_EQ(db.created, (DateTime{2003, 5, 17, 9, 0, 0}));
    EXPECT_EQ(db.modified, (DateTime{2004, 2, 29, 23, 59, 59}));
    // The time was written as 0, which means no backup date and not the first second of 1904.
    EXPECT_FALSE(db.backedUp.has_value());
    EXPECT_EQ(db.deletedRecords, 1u);
    ASSERT_TRUE(db.categoriesKnown);
    EXPECT_EQ(db.categoryNames[2], "Harbours");
    // The single byte \xe9 of the database comes back as é in UTF-8, two bytes. Notes are
    // converted in the same way.
    EXPECT_EQ(db.categoryNames[15], "Caf\u00e9s");
    EXPECT_EQ(db.categoryNames[3], "");
    EXPECT_EQ(CategoryName(db, 0), "Unfiled");
    EXPECT_EQ(CategoryName(db, 15), "Caf\u00e9s");

    // An ASSERT, since the references below index the list and would run past a shorter one.
    ASSERT_EQ(db.sketches.size(), 3u);
    const SketchDetails& a = db.sketches[0];
    EXPECT_EQ(a.number, 1);
    EXPECT_FALSE(a.damaged);
    EXPECT_EQ(a.name, "Harbour view");
    EXPECT_EQ(a.note, "Low tide\nat six\n\tCaf\u00e9 by the pier");
    EXPECT_EQ(a.category, 2);
    EXPECT_TRUE(a.isPrivate);
    EXPECT_TRUE(a.hasDiddleBugFields);
    EXPECT_TRUE(a.alarmSet);
    EXPECT_TRUE(a.locked);
    EXPECT_FALSE(a.countdown);
    EXPECT_EQ(a.alarm, (DateTime{2004, 3, 1, 8, 30, 15}));
    EXPECT_EQ(a.priority, 1);
    ASSERT_TRUE(a.repeat.has_value());
    EXPECT_EQ(a.repeat->type, RepeatType::Weekly);
    EXPECT_EQ(a.repeat->end, (PalmDate{2004, 6, 30}));
    EXPECT_EQ(a.repeat->frequency, 2);
    // Bits 1 and 4 of 0b0010010 are set; with Sunday as bit 0 they are Monday and Thursday.
    EXPECT_EQ(RepeatInWords(*a.repeat), "every 2 weeks on Mon, Thu until 30 Jun 2004");

    // The deleted record takes no number: the next sketch is number 2.
    const SketchDetails& b = db.sketches[1];
    EXPECT_EQ(b.number, 2);
    EXPECT_EQ(b.name, "Hills");
    EXPECT_EQ(b.note, "");
    EXPECT_EQ(b.category, 15);
    EXPECT_FALSE(b.isPrivate);
    EXPECT_FALSE(b.alarmSet);
    EXPECT_TRUE(b.countdown);
    EXPECT_FALSE(b.alarm.has_value());
    // A priority of 0 is a known value, unlike the empty optional of a record kind that has no
    // such field.
    EXPECT_EQ(b.priority, 0);
    ASSERT_TRUE(b.repeat.has_value());
    EXPECT_EQ(RepeatInWords(*b.repeat), "every month on the last Fri");

    EXPECT_EQ(db.sketches[2].name, "");
    EXPECT_EQ(db.sketches[2].repeat->type, RepeatType::None);
}

// The listing and the details agree on every sketch's number, name and verdict.
using bugbmp_test::ConverterTest;

// The same file goes two ways: through the converter's listing and through ReadDetailsFile.
// Sketches are matched by their number, not by their place in the record list, which the deleted
// record shifts.
TEST_F(ConverterTest, DetailsAgreeWithTheListing) {
    const std::string path = Database(KeptDatabase());
    const bugbmp_test::Result listing = Convert({path});
    ASSERT_EQ(listing.code, 0) << listing.err;
    DatabaseDetails db;
    std::string reason;
    ASSERT_TRUE(ReadDetailsFile(path, db, reason)) << reason;
    const auto lines = listing.OutLines();
    // Two lines come before the sketches, so sketch n stands in lines[1 + n]: sketch 1 in
    // lines[2].
    ASSERT_EQ(lines.size(), 2 + db.sketches.size());
    for (const SketchDetails& s : db.sketches) {
        const std::string& line = lines[1 + static_cast<size_t>(s.number)];
        // Searching the whole line works only while no sketch in KeptDatabase has "damaged" in its
        // name.
        EXPECT_EQ(line.find("damaged") != std::string::npos, s.damaged) << line;
        if (!s.name.empty()) {
            EXPECT_NE(line.find("\"" + s.name + "\""), std::string::npos) << line;
        }
    }
}

TEST(Details, RepeatsInWords) {
    struct Case {
        Repeat repeat;
        const char* words;
    };
    // The fields are type, end, frequency, day and first day of the week. The day's meaning
    // follows the type: 0b1000001 sets bits 0 and 6, Sunday and Saturday, while 1 * 7 + 2 = 9 is
    // the second week's Tuesday. A frequency of 1 is left out of the words.
    const Case cases[] = {
        {{RepeatType::None, std::nullopt, 0, 0, 0}, "none"},
        {{RepeatType::Daily, std::nullopt, 1, 0, 0}, "every day"},
        {{RepeatType::Daily, PalmDate{2001, 1, 5}, 3, 0, 0}, "every 3 days until 5 Jan 2001"},
        {{RepeatType::Weekly, std::nullopt, 1, 0b1000001, 0}, "every week on Sun, Sat"},
        // A week that starts on Monday lists Sunday last.
        {{RepeatType::Weekly, std::nullopt, 1, 0b1000001, 1}, "every week on Sat, Sun"},
        {{RepeatType::MonthlyByDay, std::nullopt, 2, 1 * 7 + 2, 0}, "every 2 months on the 2nd Tue"},
        {{RepeatType::MonthlyByDate, std::nullopt, 1, 0, 0}, "every month on the same date"},
        {{RepeatType::Yearly, PalmDate{2031, 12, 31}, 1, 0, 0}, "every year until 31 Dec 2031"},
    };
    for (const Case& c : cases) EXPECT_EQ(RepeatInWords(c.repeat), c.words);
}

TEST(Details, PalmSecondsAreLocalDates) {
    // Both ends of the 32-bit range stand for no date; the values next to them, 1 and 0xFFFFFFFE,
    // are still dates.
    EXPECT_FALSE(FromPalmSeconds(0).has_value());
    EXPECT_FALSE(FromPalmSeconds(0xFFFFFFFFu).has_value());
    EXPECT_EQ(FromPalmSeconds(1), (DateTime{1904, 1, 1, 0, 0, 1}));
    // The Unix epoch is 2082844800 seconds after Palm's.
    EXPECT_EQ(FromPalmSeconds(2082844800u), (DateTime{1970, 1, 1, 0, 0, 0}));
    // 4294967294 seconds are 49710 days and 23294 seconds, which is 6:28:14. The value is past
    // what a signed 32-bit count holds, so the seconds must stay unsigned.
    EXPECT_EQ(FromPalmSeconds(0xFFFFFFFEu), (DateTime{2040, 2, 6, 6, 28, 14}));
    EXPECT_EQ(FromPalmSeconds(PalmSeconds(2000, 2, 29, 12, 0, 0)), (DateTime{2000, 2, 29, 12, 0, 0}));
}

// Diddle, DiddleI and Doodle records keep only their attributes (and
// DiddleI its name).
TEST(Details, UncompressedKindsKeepCategoryAndPrivateMark) {
    // A std::string and not a const char*, so that the comparison with "DiddleIDB" below compares
    // the text and not pointers.
    for (const std::string kind : {"DiddleDB", "DiddleIDB", "DoodleDB"}) {
        auto sk = fixtures::PatternSketches(2);
        sk[1].category = 7;
        sk[1].isPrivate = true;
        sk[1].note = "never stored";
        const DatabaseDetails db = Details(fixtures::MakeDatabase(kind, sk));
        ASSERT_EQ(db.sketches.size(), 2u) << kind;
        EXPECT_EQ(db.name, kind);
        const SketchDetails& s = db.sketches[1];
        EXPECT_FALSE(s.hasDiddleBugFields) << kind;
        EXPECT_EQ(s.category, 7) << kind;
        EXPECT_TRUE(s.isPrivate) << kind;
        EXPECT_EQ(s.note, "") << kind;
        // Fields these records do not have are empty, not 0 or RepeatType::None, so a caller can
        // tell "not stored" from "stored as nothing".
        EXPECT_FALSE(s.priority.has_value()) << kind;
        EXPECT_FALSE(s.repeat.has_value()) << kind;
        EXPECT_EQ(s.name, kind == "DiddleIDB" ? "Sketch 2" : "") << kind;
        EXPECT_FALSE(db.categoriesKnown) << kind;
        // With no category list, category 0 is still called "Unfiled"; any other number, such as 7
        // here, has no name to show.
        EXPECT_EQ(CategoryName(db, 0), "Unfiled");
        EXPECT_EQ(CategoryName(db, 7), "");
    }
}

// Offset of record i, counted from 0 with deleted ones included. The list starts after the 78-byte
// header with 8 bytes an entry, the first four being the offset, high byte first: record 1's is in
// bytes 86 to 89.
uint32_t RecordAt(const Bytes& db, size_t i) {
    return static_cast<uint32_t>(db[78 + 8 * i] << 24 | db[79 + 8 * i] << 16 | db[80 + 8 * i] << 8 | db[81 + 8 * i]);
}

// Garbage in one field leaves that field unknown and everything else as
// it was: every sketch listed, the listing's verdicts unchanged, each whole
// sketch still converted.
TEST_F(ConverterTest, GarbageInAFieldLeavesItUnknownAndHidesNoSketch) {
    // Each field starts with a known, valid value, so one that turns up unknown later was lost to
    // the spoiling.
    auto sk = fixtures::PatternSketches(3);
    for (auto& s : sk) {
        s.note = "note of " + s.name;
        s.flags = fixtures::kAlarmSet;
        s.alarm = PalmSeconds(2004, 3, 1, 8, 30);
        s.repeat = RepeatInfo(fixtures::RepeatDaily);
        s.priority = 2;
        s.category = 1;
    }
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Harbours"});
    const Bytes good = fixtures::MakeDatabase("DiddleBugDB", sk, info);
    // Header, three list entries and two spare bytes: 78 + 24 + 2 = 104. It must change with the
    // number of sketches above.
    const size_t appInfoAt = 78 + 3 * 8 + 2;
    // Offsets of sketch 2's fields.
    const size_t rec2 = RecordAt(good, 1);
    // The name follows the 26-byte record header and the sketch data, whose length is the two
    // bytes at 8, high byte first. The note comes after the name and ends the record, so end2 - 1
    // is the note's NUL.
    const size_t name2 = rec2 + 26 + (good[rec2 + 8] << 8 | good[rec2 + 9]);
    const size_t end2 = RecordAt(good, 2);
    // Spoils a copy, so good stays whole for the next case. Only a case that passes its own info
    // gets a newly built database, and the offsets taken from good need not hold in that one.
    auto with = [&](std::function<void(Bytes&)> spoil, const fixtures::DatabaseInfo& i = {}) {
        Bytes b = i.appInfo.empty() && i.created == fixtures::kDefaultDate ? good : fixtures::MakeDatabase("DiddleBugDB", sk, i);
        spoil(b);
        return b;
    };
    auto cutList = info;
    // The names start at byte 2 and take 16 bytes each, so sixteen need 258; 100 bytes end inside
    // the seventh.
    cutList.appInfo.resize(100);
    // Overwrites bytes in place and never changes the size, so all other offsets stay right. The
    // inner lambda captures by value because it is used after at and bytes are gone.
    auto field = [&](size_t at, std::vector<uint8_t> bytes) {
        return [=](Bytes& b) { std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at)); };
    };

    // In the second record the priority is at 14 and the repeat at 18: type, a spare byte, two
    // bytes of end date, frequency, day. So {0xFF, 0xFE} is a priority of -2, and a monthly day of
    // 40 = 5 * 7 + 5 asks for a sixth week.
    const struct {
        const char* label;
        Bytes db;
        std::function<bool(const DatabaseDetails&)> unknown;  // the spoilt field is unknown
        // Only a wrong sketch length spoils the picture itself; the other cases leave all three
        // sketches convertible.
        bool secondDamaged = false;
    } cases[] = {
        {"app info past the end", with([&](Bytes& b) { fixtures::PutU32(b, 52, static_cast<uint32_t>(b.size() + 10)); }),
         [](const DatabaseDetails& d) { return !d.categoriesKnown && CategoryName(d, 1).empty(); }},
        {"app info over the records", with([&](Bytes& b) { fixtures::PutU32(b, 52, RecordAt(b, 0)); }),
         [](const DatabaseDetails& d) { return !d.categoriesKnown; }},
        {"app info in the header", with([&](Bytes& b) { fixtures::PutU32(b, 52, 20); }),
         [](const DatabaseDetails& d) { return !d.categoriesKnown; }},
        {"category list cut short", with([](Bytes&) {}, cutList),
         [](const DatabaseDetails& d) { return !d.categoriesKnown && CategoryName(d, 0) == "Unfiled"; }},
        {"category name without NUL", with(field(appInfoAt + 2 + 16, std::vector<uint8_t>(16, 'H'))),
         [](const DatabaseDetails& d) { return d.categoriesKnown && d.categoryNames[1].empty() && CategoryName(d, 0) == "Unfiled"; }},
        {"note past its record", with(field(end2 - 1, {'x'})),
         [](const DatabaseDetails& d) { return d.sketches[1].note.empty() && d.sketches[1].name == "Sketch 2"; }},
        {"name without NUL", with([&](Bytes& b) { std::fill(b.begin() + static_cast<std::ptrdiff_t>(name2), b.begin() + static_cast<std::ptrdiff_t>(end2), 'n'); }),
         [](const DatabaseDetails& d) { return d.sketches[1].note.empty() && d.sketches[1].name.rfind("nnnn", 0) == 0; }},
        {"alarm of 0xFFFFFFFF", with(field(rec2, {0xFF, 0xFF, 0xFF, 0xFF})),
         [](const DatabaseDetails& d) { return d.sketches[1].alarmSet && !d.sketches[1].alarm; }},
        {"repeat type out of range", with(field(rec2 + 18, {6})),
         [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"repeat type 0xFF", with(field(rec2 + 18, {0xFF})), [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"repeat ending on 30 February", with(field(rec2 + 20, {static_cast<uint8_t>(PackDate(2004, 2, 30) >> 8), static_cast<uint8_t>(PackDate(2004, 2, 30))})),
         [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"repeat every 0 days", with(field(rec2 + 22, {0})), [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"weekly repeat on no day", with(field(rec2 + 18, {fixtures::RepeatWeekly, 0, 0xFF, 0xFF, 1, 0})),
         [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"monthly on a sixth week", with(field(rec2 + 18, {fixtures::RepeatMonthlyByDay, 0, 0xFF, 0xFF, 1, 40})),
         [](const DatabaseDetails& d) { return !d.sketches[1].repeat; }},
        {"negative priority", with(field(rec2 + 14, {0xFF, 0xFE})), [](const DatabaseDetails& d) { return !d.sketches[1].priority; }},
        {"header dates of 0xFFFFFFFF", with(field(36, std::vector<uint8_t>(12, 0xFF))),
         [](const DatabaseDetails& d) { return !d.created && !d.modified && !d.backedUp; }},
        {"sketch length past the record", with(field(rec2 + 8, {0xFF, 0xFF})),
         [](const DatabaseDetails& d) { return d.sketches[1].name.empty() && d.sketches[1].note.empty() && d.sketches[1].alarm; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = Database(c.db);
        DatabaseDetails d;
        std::string reason;
        ASSERT_TRUE(ReadDetailsFile(path, d, reason)) << reason;
        // Checked before c.unknown runs, as those functions index sketches[1] themselves.
        ASSERT_EQ(d.sketches.size(), 3u);
        EXPECT_TRUE(c.unknown(d));
        // The other sketches keep every field.
        for (const size_t i : {size_t{0}, size_t{2}}) {
            const SketchDetails& s = d.sketches[i];
            EXPECT_EQ(s.name, "Sketch " + std::to_string(i + 1));
            EXPECT_EQ(s.note, "note of Sketch " + std::to_string(i + 1));
            EXPECT_EQ(s.alarm, (DateTime{2004, 3, 1, 8, 30, 0}));
            EXPECT_EQ(s.priority, 2);
            // An unknown repeat becomes "?", which fails the comparison instead of reading an
            // empty optional.
            EXPECT_EQ(s.repeat ? RepeatInWords(*s.repeat) : "?", "every day");
            EXPECT_EQ(s.category, 1);
        }
        const Result listing = Convert({path});
        // A damaged sketch is a verdict in its own line and does not make the listing fail.
        ASSERT_EQ(listing.code, 0) << listing.out;
        const auto lines = listing.OutLines();
        ASSERT_EQ(lines.size(), 5u) << listing.out;
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(lines[2 + i].find("damaged") != std::string::npos, d.sketches[i].damaged) << lines[2 + i];
        EXPECT_EQ(d.sketches[1].damaged, c.secondDamaged);
        // Asked for by itself, the damaged sketch ends with exit code 4, while its neighbours
        // still convert with 0.
        for (const char* n : {"1", "2", "3"})
            EXPECT_EQ(Convert({path, n}).code, n[0] == '2' && c.secondDamaged ? 4 : 0) << n;
    }
}

}  // namespace
