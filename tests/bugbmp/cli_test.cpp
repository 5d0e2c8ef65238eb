// SPDX-License-Identifier: GPL-3.0-or-later
// The real bugbmp.exe: its report, its images, its exit codes, and what
// it does with damaged databases and unwritable folders.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>

#include "bugbmp_harness.h"
#include "bugbmp/report.h"

namespace {

using namespace bugbmp_test;
using fixtures::PutU16;
using fixtures::PutU32;
using Bytes = std::vector<uint8_t>;

// The count as Skribbon reads it from the report (report.h): from the
// first total line, in the format it names (else the one given); none
// without a total line or a count.
std::optional<int64_t> ListedCount(const std::vector<std::string>& lines, bool compressed) {
    for (const auto& l : lines) {
        if (!bugbmp::report::IsTotalLine(l)) continue;
        // The first total line settles it, even when no count can be read from it, so a later line
        // that merely looks like a total is not reached. The caller's format counts only when the
        // line names none.
        return bugbmp::report::CountOfTotalLine(l, bugbmp::report::FormatOfTotalLine(l).value_or(compressed));
    }
    return std::nullopt;
}

// A DiddleBug record whose runs lose their last cut bytes.
Bytes WithRunsCut(const fixtures::Sketch& s, size_t cut) {
    // Bytes 8 and 9 hold the length of the runs, high byte first, and the runs start at byte 26.
    // With a length of 500 and a cut of 1, byte 525 goes and 499 is stored. The cut must not
    // exceed the length.
    Bytes rec = fixtures::MakeDiddleBugRecord(s);
    const size_t length = static_cast<size_t>(rec[8] << 8 | rec[9]);
    rec.erase(rec.begin() + static_cast<std::ptrdiff_t>(26 + length - cut),
              rec.begin() + static_cast<std::ptrdiff_t>(26 + length));
    // The stored length has to shrink with the data. Left as it was, it would take in the bytes
    // that moved up behind the runs, and the record would be damaged in another way than the tests
    // mean.
    PutU16(rec, 8, static_cast<uint32_t>(length - cut));
    return rec;
}

// Counts records from 0, while the converter's messages count from 1. The record list starts at
// byte 78 with 8 bytes for each record, the first four being the offset, high byte first: record 1
// here is read from bytes 86 to 89.
uint32_t RecordOffset(const Bytes& db, size_t i) {
    return static_cast<uint32_t>(db[78 + 8 * i] << 24 | db[79 + 8 * i] << 16 | db[80 + 8 * i] << 8 | db[81 + 8 * i]);
}

bool SameImage(const std::string& path, const std::vector<uint8_t>& expected, int size) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    // The size and pixels are compared only once ReadBmp has succeeded, so a missing or unreadable
    // image counts as a difference. Sketches are square, hence one size for both sides.
    return fixtures::ReadBmp(path, w, h, pixels) && w == size && h == size && pixels == expected;
}

// Five records, each a different trouble for the listing: control characters in the name, a
// deleted record, damaged runs, a name that imitates the total line, and no name at all.
TEST_F(ConverterTest, ListingOfADiddleBugDatabase) {
    auto sk = fixtures::PatternSketches(5);
    sk[0].name = "Shopping\tlist\x01";
    sk[1].deleted = true;
    sk[2].name = "Broken";
    sk[3].name = "x Total: 99 bitmap(s).";
    sk[4].name = "";
    std::vector<Bytes> records;
    std::vector<bool> deleted;
    // The records are built one by one because the third has to be spoiled before the database is
    // put together. The deleted flags therefore travel in a list of their own, in step with the
    // records.
    for (size_t i = 0; i < sk.size(); ++i) {
        records.push_back(i == 2 ? WithRunsCut(sk[i], 1) : fixtures::MakeDiddleBugRecord(sk[i]));
        deleted.push_back(sk[i].deleted);
    }
    const Result r = Convert({Database(fixtures::MakePdb("DiddleBugDB", "DIDB", records, deleted))});
    EXPECT_EQ(r.code, 0) << r.err;
    // The listing opens with the same line that --version prints. Taking it from the program keeps
    // the expected text right when the version changes.
    const auto version = Convert({"--version"});
    EXPECT_EQ(version.code, 0);
    ASSERT_EQ(version.OutLines().size(), 1u);
    EXPECT_EQ(version.OutLines()[0].rfind("BugBMP ", 0), 0u);
    // The deleted record gets neither a line nor a number, so the five records are numbered 1 to
    // 4. The damaged one keeps its number and is part of the total. Each control character shows
    // as a question mark.
    const std::vector<std::string> expected = {
        version.OutLines()[0],
        "Database format: Compressed.  Total: 4 bitmap(s).",
        "    1  160x160  \"Shopping?list?\"",
        "    2  160x160  damaged  \"Broken\"",
        "    3  160x160  \"x Total: 99 bitmap(s).\"",
        "    4  160x160",
    };
    EXPECT_EQ(r.OutLines(), expected);
    EXPECT_EQ(ListedCount(r.OutLines(), true), 4);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(ConverterTest, ListingOfUncompressedDatabases) {
    auto sk = fixtures::PatternSketches(2);
    // The single byte 0xE9 has to come out as the two UTF-8 bytes C3 A9.
    sk[0].name = "Caf\xe9";
    const Result named = Convert({Database(fixtures::MakeDiddleDB(sk, "DiddleIDB"))});
    EXPECT_EQ(named.code, 0) << named.err;
    const auto lines = named.OutLines();
    ASSERT_EQ(lines.size(), 4u) << named.out;
    EXPECT_EQ(lines[1], "Database format: Uncompressed.  Total: 2 bitmap(s).");
    EXPECT_EQ(lines[2], "    1  160x160  \"Caf\xc3\xa9\"");
    EXPECT_EQ(lines[3], "    2  160x160  \"Sketch 2\"");
    EXPECT_EQ(ListedCount(lines, false), 2);

    // Two lines come before the sketches, so 12 sketches make 14 lines and the last has index 13.
    // Numbers are set to the right in five columns, and this kind is listed without names.
    const Result plain = Convert({Database(fixtures::MakeDiddleDB(fixtures::PatternSketches(12), "DoodleDB"), "d.pdb")});
    EXPECT_EQ(plain.code, 0);
    ASSERT_EQ(plain.OutLines().size(), 14u);
    EXPECT_EQ(ListedCount(plain.OutLines(), false), 12);
    EXPECT_EQ(plain.OutLines()[13], "   12  160x160");
}

TEST_F(ConverterTest, EveryKindIsWrittenPixelForPixel) {
    const struct {
        const char* kind;
        int size;
        Bytes bytes;
    } cases[] = {
        {"DiddleBugDB", 160, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3))},
        {"DiddleBugHRDB", 320, fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3, 320), true)},
        {"DiddleDB", 160, fixtures::MakeDiddleDB(fixtures::PatternSketches(3), "DiddleDB")},
        {"DoodleDB", 160, fixtures::MakeDiddleDB(fixtures::PatternSketches(3), "DoodleDB")},
        {"DiddleIDB", 160, fixtures::MakeDiddleDB(fixtures::PatternSketches(3), "DiddleIDB")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Built again from the same count and size as the database, which relies on
        // PatternSketches giving the same bitmaps on each call.
        const auto sketches = fixtures::PatternSketches(3, c.size);
        const std::string db = Database(c.bytes, std::string(c.kind) + ".pdb");
        for (int n = 1; n <= 3; ++n) {
            const Result r = Convert({db, std::to_string(n)});
            EXPECT_EQ(r.code, 0) << r.err;
            // A written image is reported by the exit code alone; both output streams stay empty.
            EXPECT_TRUE(r.out.empty() && r.err.empty()) << r.out << r.err;
            EXPECT_TRUE(SameImage(dir_ + "/" + std::to_string(n) + ".bmp", sketches[n - 1].bitmap, c.size)) << n;
        }
        EXPECT_EQ(Leftovers(), (std::vector<std::string>{"1.bmp", "2.bmp", "3.bmp"}));
        // The next database writes the same three names. An image left from this round could pass
        // for one the converter failed to write then.
        for (const auto& name : Leftovers()) fs::remove(dir_ + "/" + name);
    }
}

TEST_F(ConverterTest, DeletedRecordsGetNoNumber) {
    auto sk = fixtures::PatternSketches(4);
    // Only sk[1] and sk[3] remain, as numbers 1 and 2. So number 2 must give the bitmap of sk[3],
    // and number 3 is refused although the file holds four records.
    sk[0].deleted = sk[2].deleted = true;
    const std::string db = Database(fixtures::MakeDiddleBugDB(sk));
    EXPECT_EQ(ListedCount(Convert({db}).OutLines(), true), 2);
    EXPECT_EQ(Convert({db, "2"}).code, 0);
    EXPECT_TRUE(SameImage(dir_ + "/2.bmp", sk[3].bitmap, 160));
    const Result r = Convert({db, "3"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"2.bmp"});
}

// Code 1 means arguments that make no sense, code 3 a proper number that no sketch has, and code 0
// an image written.
TEST_F(ConverterTest, ArgumentsAndTheirExitCodes) {
    const std::string db = Database(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3)));
    // 4294967297 is 2 to the power of 32 plus 1: cut to 32 bits it would become 1 and wrongly
    // write the first sketch. The 300 nines fit no integer type and are quoted shortened. Leading
    // zeros are accepted but do not reach the file name, so 002 writes 2.bmp.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err;      // fragment of standard error
        const char* written;  // the image written, or ""
    } cases[] = {
        {{}, 1, "usage: bugbmp.exe DATABASE", ""},
        {{db, "1", "2"}, 1, "too many arguments", ""},
        {{db, "abc"}, 1, "\"abc\" is not a sketch number", ""},
        {{db, "-1"}, 1, "not a sketch number", ""},
        {{db, "+1"}, 1, "not a sketch number", ""},
        {{db, " 1"}, 1, "not a sketch number", ""},
        {{db, "1.0"}, 1, "not a sketch number", ""},
        {{db, ""}, 1, "not a sketch number", ""},
        {{db, "0"}, 3, "there is no sketch 0; the database holds 3 sketch(es), numbered 1 to 3", ""},
        {{db, "4"}, 3, "there is no sketch 4;", ""},
        {{db, "4294967297"}, 3, "there is no sketch 4294967297;", ""},
        {{db, std::string(300, '9')}, 3, "there is no sketch 99999999999999999999...;", ""},
        {{db, "002"}, 0, "", "2.bmp"},
        {{db, "3"}, 0, "", "3.bmp"},
    };
    for (const auto& c : cases) {
        // The first case has no arguments, and back() on an empty vector is undefined.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        const Result r = Convert(c.args);
        EXPECT_EQ(r.code, c.code);
        // An empty fragment is found in any text, so for the rows that succeed this line asks
        // nothing of standard error.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        const auto left = Leftovers();
        EXPECT_EQ(left, *c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{});
        for (const auto& name : left) fs::remove(dir_ + "/" + name);
    }
    const Result version = Convert({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("BugBMP ", 0), 0u);
}

// Each case spoils a good database of three DiddleBug sketches.
TEST_F(ConverterTest, UnreadableDatabasesAreRefusedWithAReason) {
    const Bytes good = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3));
    // With three records the list ends at 78 + 3 * 8 = 102, so offsets 40 and 86 both lie before
    // the first place a record may start. A count of 60000 would stretch the list to byte 480078,
    // past the real records. Cutting to 77 bytes leaves the header one byte short.
    const struct {
        const char* label;
        std::function<void(Bytes&)> spoil;
        const char* reason;
    } cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, "too short to be a Palm database"},
        {"cut in the header", [](Bytes& b) { b.resize(77); }, "too short to be a Palm database"},
        // So long a list would cover the records: they start inside it.
        {"record count beyond the file", [](Bytes& b) { PutU16(b, 76, 60000); },
         "record 1 of 60000 starts inside the header"},
        {"another database", [](Bytes& b) { std::copy_n("MemoDB\0\0\0\0\0\0", 12, b.begin()); },
         "not a Diddle or DiddleBug database"},
        {"name without its NUL", [](Bytes& b) { std::fill_n(b.begin(), 32, 'D'); },
         "not a Diddle or DiddleBug database"},
        {"resource database", [](Bytes& b) { b[33] |= 0x01; }, "resource database"},
        // Past the end, then back inside the file: no cut makes that.
        {"record past the end and back", [](Bytes& b) { PutU32(b, 78 + 8, static_cast<uint32_t>(b.size() + 1)); },
         "record 3 of 3 starts before record 2"},
        {"record in the header", [](Bytes& b) { PutU32(b, 78, 40); }, "record 1 of 3 starts inside the header"},
        {"record in the record list", [](Bytes& b) { PutU32(b, 78, 78 + 8); }, "record 1 of 3 starts inside the header"},
        {"records out of order", [](Bytes& b) { PutU32(b, 78 + 16, RecordOffset(b, 1) - 1); },
         "record 3 of 3 starts before record 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case spoils a fresh copy, so the damage does not add up from one case to the next.
        Bytes bytes = good;
        c.spoil(bytes);
        const std::string db = Database(bytes);
        const Result list = Convert({db});
        // A listing gives the reason on standard output, in place of the total line, while a
        // request for one sketch gives it on standard error. The exit code is 2 both ways.
        EXPECT_EQ(list.code, 2);
        const auto lines = list.OutLines();
        ASSERT_EQ(lines.size(), 2u) << list.out;
        // Holds only if the line starts with the eight characters of the prefix, since the rest is
        // taken from the line itself.
        EXPECT_EQ(lines[1], std::string("bugbmp: ") + lines[1].substr(8));
        EXPECT_NE(lines[1].find(c.reason), std::string::npos) << lines[1];
        // A refused database must yield no count at all. A count of 0 would make it look like a
        // readable database without sketches.
        EXPECT_EQ(ListedCount(lines, true), std::nullopt);

        const Result one = Convert({db, "1"});
        EXPECT_EQ(one.code, 2);
        EXPECT_NE(one.err.find(c.reason), std::string::npos) << one.err;
        EXPECT_TRUE(Leftovers().empty());
    }
    // No file at all, and a folder in its place.
    EXPECT_NE(Convert({dir_ + "/missing.pdb"}).out.find("bugbmp: cannot open the database (No such file"),
              std::string::npos);
    const Result folder = Convert({dir_, "1"});
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos);
    // A pipe with no writer must not leave the converter waiting.
    const std::string fifo = dir_ + "/fifo.pdb";
    // Opening a pipe for reading normally blocks until someone opens it for writing. RunConverter
    // waits without a time limit, so a converter stuck there would hang the whole test run.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Result pipe = Convert({fifo});
    EXPECT_EQ(pipe.code, 2);
    EXPECT_NE(pipe.out.find("bugbmp: the database is not a regular file"), std::string::npos) << pipe.out;
}

// Sketch 2 of each database cannot be decoded; sketch 1 can.
TEST_F(ConverterTest, DamagedSketchesAreListedButNotWritten) {
    const auto sk = fixtures::PatternSketches(2);
    const auto rec1 = fixtures::MakeDiddleBugRecord(sk[0]);
    const auto rec2 = fixtures::MakeDiddleBugRecord(sk[1]);
    auto bug = [](std::vector<Bytes> records) { return fixtures::MakePdb("DiddleBugDB", "DIDB", records); };
    // Changes the stored length and leaves the data alone, so the two contradict each other.
    auto withLength = [&](uint32_t length) {
        Bytes r = rec2;
        PutU16(r, 8, length);
        return r;
    };
    Bytes cutFile = bug({rec1, rec2});
    // The second record is the last in the file, so cutting half its size from the end leaves the
    // first sketch whole.
    cutFile.resize(cutFile.size() - rec2.size() / 2);
    Bytes extraRun = rec2;
    // One more run goes in directly behind the existing ones, and the length grows by one to
    // include it. The runs already fill the bitmap, so any further one is too much.
    extraRun.insert(extraRun.begin() + 26 + (rec2[8] << 8 | rec2[9]), 0x00);
    PutU16(extraRun, 8, static_cast<uint32_t>(rec2[8] << 8 | rec2[9]) + 1);
    Bytes diddle = fixtures::MakeDiddleDB(sk, "DiddleDB");
    // A bitmap of 160 by 160 at one bit a pixel takes 3200 bytes, so 3000 are left of the last
    // record. The DiddleIDB record below has 3360 bytes and keeps 3300.
    diddle.resize(diddle.size() - 200);
    Bytes diddleI = fixtures::MakeDiddleDB(sk, "DiddleIDB");
    diddleI.resize(diddleI.size() - 60);
    Bytes emptyLast = bug({rec1, {}});

    // The high-res case pairs a proper 320 pixel sketch with a 160 pixel one: its runs give 3200
    // bytes where 320 * 320 / 8 = 12800 are needed.
    const struct {
        const char* label;
        Bytes db;
        bool compressed;
        const char* why;
    } cases[] = {
        {"file cut in the sketch", cutFile, true, "sketch data runs past the end of the record"},
        {"runs end short", bug({rec1, WithRunsCut(sk[1], 1)}), true, "runs end short of the bitmap"},
        {"runs overflow", bug({rec1, extraRun}), true, "runs overflow the bitmap"},
        {"sketch length past the record", bug({rec1, withLength(0xFFFF)}), true, "runs past the end of the record"},
        {"no bitmap in the sketch data", bug({rec1, withLength(81)}), true, "holds no bitmap"},
        {"record shorter than its header", bug({rec1, Bytes(10, 0)}), true, "too short for a DiddleBug sketch (10 bytes)"},
        {"empty record", emptyLast, true, "too short for a DiddleBug sketch (0 bytes)"},
        {"low-res runs in a high-res database",
         fixtures::MakePdb("DiddleBugHRDB", "DIDB", {fixtures::MakeDiddleBugRecord(fixtures::PatternSketches(1, 320)[0]), rec2}),
         true, "runs end short of the bitmap (3200 of 12800 bytes)"},
        {"short Diddle record", diddle, false, "too short for a sketch (3000 of 3200 bytes)"},
        {"short DiddleI record", diddleI, false, "too short for a sketch (3300 of 3360 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string db = Database(c.db);
        const Result list = Convert({db});
        // One bad sketch does not make the database unreadable: the listing succeeds, counts both
        // sketches and marks only the second. Asking for that one fails with code 4, apart from
        // code 2 for a whole database refused.
        EXPECT_EQ(list.code, 0) << list.out;
        const auto lines = list.OutLines();
        ASSERT_EQ(lines.size(), 4u) << list.out;
        EXPECT_EQ(ListedCount(lines, c.compressed), 2);
        EXPECT_EQ(lines[2].find("damaged"), std::string::npos);
        EXPECT_EQ(lines[3].rfind("    2  ", 0), 0u);
        EXPECT_NE(lines[3].find("  damaged"), std::string::npos) << lines[3];

        const Result two = Convert({db, "2"});
        EXPECT_EQ(two.code, 4);
        EXPECT_EQ(two.err.rfind("bugbmp: sketch 2 is damaged: ", 0), 0u) << two.err;
        EXPECT_NE(two.err.find(c.why), std::string::npos) << two.err;
        EXPECT_TRUE(Leftovers().empty());
        // The damage next door must not keep the good sketch from being written.
        EXPECT_EQ(Convert({db, "1"}).code, 0);
        EXPECT_EQ(Leftovers(), std::vector<std::string>{"1.bmp"});
        fs::remove(dir_ + "/1.bmp");
    }
}

TEST_F(ConverterTest, AnUnwritableImageLeavesNothingBehind) {
    const std::string db = Database(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2)));
    // A folder that already has the image's name cannot be replaced by a file. It must survive,
    // and no half-made file may stay beside it.
    fs::create_directory(dir_ + "/1.bmp");
    Result r = Convert({db, "1"});
    EXPECT_EQ(r.code, 5);
    EXPECT_NE(r.err.find("bugbmp: cannot write 1.bmp ("), std::string::npos) << r.err;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"1.bmp"});
    EXPECT_TRUE(fs::is_directory(dir_ + "/1.bmp"));

    if (::geteuid() != 0) {  // permissions do not hold back root
        // Without write permission no file can be created in the folder, but the database in it
        // can still be read.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
        r = Convert({db, "2"});
        EXPECT_EQ(r.code, 5);
        EXPECT_NE(r.err.find("cannot write 2.bmp (Permission denied)"), std::string::npos) << r.err;
        // Write permission has to be back before the next step, which creates a folder in here.
        fs::permissions(dir_, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(dir_ + "/2.bmp"));
    }

    // The current folder is gone.
    const std::string gone = dir_ + "/gone";
    fs::create_directory(gone);
    // The child enters the folder and then removes it, which works only while it is empty, so the
    // database stays one level up. It is named by its full path and can still be opened from
    // there.
    r = RunConverter({db, "2"}, gone, {.stdoutPath = "", .removeFolder = true});
    EXPECT_EQ(r.code, 5);
    EXPECT_NE(r.err.find("cannot write 2.bmp (No such file or directory)"), std::string::npos) << r.err;
}

TEST_F(ConverterTest, AReportThatCannotBeWrittenFails) {
    const std::string db = Database(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2)));
    // Linux lets this device be opened, but each write to it fails as if the disk were full.
    // RunConverter neither reads back nor deletes an output path it was given.
    const Result r = Convert({db}, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(r.code, 5);
    EXPECT_NE(r.err.find("cannot write the report"), std::string::npos) << r.err;
}

TEST_F(ConverterTest, AnOldImageIsReplacedWhole) {
    const auto sk = fixtures::PatternSketches(2);
    const std::string db = Database(fixtures::MakeDiddleBugDB(sk));
    // Much longer than the new image, so if the old file were only written over from its start,
    // the tail would show in the size checked below: 62 bytes ahead of the pixels plus 3200 of
    // pixels.
    ASSERT_TRUE(fixtures::WriteFile(dir_ + "/2.bmp", Bytes(100000, 0x42)));
    EXPECT_EQ(Convert({db, "2"}).code, 0);
    EXPECT_TRUE(SameImage(dir_ + "/2.bmp", sk[1].bitmap, 160));
    EXPECT_EQ(fs::file_size(dir_ + "/2.bmp"), 62u + 3200);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"2.bmp"});
}

TEST_F(ConverterTest, EmptyAndHugeDatabases) {
    const std::string empty = Database(fixtures::MakeDiddleBugDB({}), "empty.pdb");
    Result r = Convert({empty});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.OutLines().size(), 2u);
    // An empty database is a good one: it has a total line with 0, and asking for a sketch gives
    // code 3, not the code 2 of an unreadable file.
    EXPECT_EQ(ListedCount(r.OutLines(), true), 0);
    r = Convert({empty, "1"});
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("the database holds 0 sketch(es)"), std::string::npos) << r.err;

    // Ten thousand sketches, one in ten deleted.
    std::vector<fixtures::Sketch> many;
    const auto shared = fixtures::PatternBitmap(7);
    // The remainder is 5 for 1000 of the 11000, which leaves 10000 numbered sketches. The last,
    // 10999, has remainder 10 and stays, so it becomes number 10000. Only it has a bitmap of its
    // own, so an image taken from any other record would not match.
    for (int i = 0; i < 11000; ++i)
        many.push_back({"n" + std::to_string(i), i == 10999 ? fixtures::PatternBitmap(9) : shared, "", i % 11 == 5});
    const std::string big = Database(fixtures::MakeDiddleBugDB(many), "big.pdb");
    r = Convert({big});
    EXPECT_EQ(r.code, 0);
    const auto lines = r.OutLines();
    ASSERT_EQ(lines.size(), 10002u);
    EXPECT_EQ(ListedCount(lines, true), 10000);
    EXPECT_EQ(lines.back(), "10000  160x160  \"n10999\"");
    EXPECT_EQ(Convert({big, "10000"}).code, 0);
    EXPECT_TRUE(SameImage(dir_ + "/10000.bmp", fixtures::PatternBitmap(9), 160));
    // The limit is the count of sketches left, not the 11000 records in the file.
    EXPECT_EQ(Convert({big, "10001"}).code, 3);
}

}  // namespace
