// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile databases: whatever the bytes claim, a sketch is read only from
// its own record and no further than it needs, the listing and the
// per-image call agree, and an image is written whole or not at all.
#include <gtest/gtest.h>

#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bugbmp/converter.h"
#include "bugbmp/palm_database.h"
#include "bugbmp/sketch.h"
#include "bugbmp_harness.h"

namespace {

using namespace bugbmp_test;
using namespace bugbmp;
using Bytes = std::vector<uint8_t>;

// The most one sketch can need: a DiddleBug header, the longest sketch
// data and the longest name shown.
constexpr uint64_t kMostASketchReads = kDiddleBugHeaderSize + 0xFFFF + kMaxNameBytes;

// The bytes of a database, then zeros up to size; every read is kept.
// No View: the bytes come by copy, as from a file not held in memory.
class TracingSource : public ByteSource {
public:
    TracingSource(const Bytes& bytes, uint64_t size) : bytes_(bytes), size_(size) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, size_t length, uint8_t* out) override {
        reads.push_back({offset, length});
        if (offset > size_ || length > size_ - offset) return false;
        for (size_t i = 0; i < length; ++i) out[i] = offset + i < bytes_.size() ? bytes_[offset + i] : 0;
        return true;
    }
    struct Range {
        uint64_t offset;
        uint64_t length;
    };
    std::vector<Range> reads;

private:
    const Bytes& bytes_;
    uint64_t size_;
};

Bytes Repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A DiddleBug record of the given runs, followed by tail (name, note...).
Bytes BugRecord(const Bytes& runs, const std::string& tail) {
    Bytes rec(kDiddleBugHeaderSize + kRunsAt, 0);
    fixtures::PutU16(rec, kSketchLengthAt, static_cast<uint32_t>(kRunsAt + runs.size()));
    rec = Join(rec, runs);
    return Join(rec, Bytes(tail.begin(), tail.end()));
}

Bytes Bug(const std::vector<Bytes>& records) { return fixtures::MakePdb("DiddleBugDB", "DIDB", records); }
Bytes BugHR(const std::vector<Bytes>& records) { return fixtures::MakePdb("DiddleBugHRDB", "DIDB", records); }

// The most records a list holds, every one empty at the end of the file.
Bytes FullListOfEmptyRecords() {
    Bytes b = Bug({});
    b.resize(kHeaderSize + kEntrySize * 0xFFFF + 2);
    fixtures::PutU16(b, 76, 0xFFFF);
    for (size_t i = 0; i < 0xFFFF; ++i) fixtures::PutU32(b, kHeaderSize + kEntrySize * i, static_cast<uint32_t>(b.size()));
    return b;
}

// One good sketch, its list entry right after the header.
Bytes ListWithoutSpareBytes() {
    const Bytes good = fixtures::MakeDiddleBugRecord(fixtures::PatternSketches(1)[0]);
    Bytes b = Bug({good});
    b.erase(b.begin() + kHeaderSize + kEntrySize, b.begin() + kHeaderSize + kEntrySize + 2);
    fixtures::PutU32(b, kHeaderSize, kHeaderSize + kEntrySize);
    return b;
}

struct Outcome {
    std::string verdicts;  // per sketch: 'O' decodes, 'D' damaged, 'U' unreadable
    std::vector<std::string> names;
    size_t disagreements = 0;  // listing and per-image call differ
    size_t readsOutside = 0;   // reads outside the sketch's own record
    uint64_t mostRead = 0;     // the most bytes read for one sketch
    std::vector<Bytes> bitmaps;
};

// Every sketch as the listing checks it (bytes in place) and as the
// per-image call decodes it (bytes by copy, each read traced).
Outcome ReadAll(const Bytes& bytes, uint64_t size = 0) {
    Outcome o;
    if (size == 0) size = bytes.size();
    TracingSource traced(bytes, size);
    Database db;
    std::string reason;
    if (!ReadDatabase(traced, db, reason)) {
        ADD_FAILURE() << "refused: " << reason;
        return o;
    }
    MemorySource inPlace(bytes);
    for (size_t i = 0; i < db.sketches.size(); ++i) {
        const SketchRecord& rec = db.sketches[i];
        Sketch decoded, listed;
        std::string why, listedWhy;
        traced.reads.clear();
        const SketchStatus status = ReadSketch(traced, db, i, decoded, why);
        o.verdicts += status == SketchStatus::Ok ? 'O' : status == SketchStatus::Damaged ? 'D' : 'U';
        o.names.push_back(decoded.name);
        o.bitmaps.push_back(decoded.bitmap);
        uint64_t read = 0;
        for (const auto& r : traced.reads) {
            if (r.offset < rec.offset || r.offset + r.length > rec.offset + rec.length) ++o.readsOutside;
            read += r.length;
        }
        o.mostRead = std::max(o.mostRead, read);
        // The listing sees only the bytes that exist.
        if (size == bytes.size()) {
            const SketchStatus listedStatus = CheckSketch(inPlace, db, i, listed, listedWhy);
            if (listedStatus != status || listed.name != decoded.name || listedWhy != why) ++o.disagreements;
        }
    }
    return o;
}

TEST(Robustness, HostileDatabasesAreReadWithinEachRecord) {
    const Bytes good = fixtures::MakeDiddleBugRecord(fixtures::PatternSketches(1)[0]);
    const Bytes lastHead = Join(Repeat(0x7F, 24), {0xFF});  // 3072 white, then a literal run cut off
    const struct Case {
        const char* label;
        Bytes db;
        std::string verdicts;
        std::vector<std::string> names;  // when given
        std::optional<uint8_t> fill;     // every byte of every bitmap, when given
    } cases[] = {
        {"the most records a list holds, all empty", FullListOfEmptyRecords(), std::string(0xFFFF, 'D'), {}, {}},
        {"every record deleted", fixtures::MakeDiddleBugDB({{"a", fixtures::BlankBitmap(), "", true},
                                                            {"b", fixtures::BlankBitmap(), "", true}}),
         "", {}, {}},
        {"just a header, no record list", [] { Bytes b = Bug({}); b.resize(kHeaderSize); return b; }(), "", {}, {}},
        {"no records, then junk", Join(Bug({}), Repeat(0xC0, 1000)), "", {}, {}},
        {"two records at one offset", Bug({{}, good}), "DO", {"", "Sketch 1"}, {}},
        {"the record list right after the header", ListWithoutSpareBytes(), "O", {"Sketch 1"}, {}},
        {"junk after the NUL of the database name",
         [&] { Bytes b = Bug({good}); std::fill(b.begin() + 12, b.begin() + 32, 'x'); return b; }(), "O", {}, {}},
        {"a name to the end of the record, no NUL", Bug({BugRecord(Repeat(0x7F, 25), std::string(300, 'x'))}), "O",
         {std::string(kMaxNameBytes, 'x')}, uint8_t{0x00}},
        {"nothing after the sketch data", Bug({BugRecord(Repeat(0x7F, 25), "")}), "O", {""}, uint8_t{0x00}},
        {"a literal run that would read into the next record", Bug({BugRecord(lastHead, ""), good}), "DO", {}, {}},
        {"the longest black runs fill the bitmap", Bug({BugRecord(Repeat(0xBF, 50), "b")}), "O", {"b"}, uint8_t{0xFF}},
        {"the longest white runs fill a high-res bitmap", BugHR({BugRecord(Repeat(0x7F, 100), "w")}), "O", {"w"},
         uint8_t{0x00}},
        {"one white run more than a high-res bitmap", BugHR({BugRecord(Repeat(0x7F, 101), "")}), "D", {""}, {}},
        {"a DiddleI name without a NUL", fixtures::MakePdb("DiddleIDB", "DIDL", {Join(Bytes(3200, 0), Repeat('y', 160))}),
         "O", {std::string(kMaxNameBytes, 'y')}, uint8_t{0x00}},
        {"a Diddle record longer than a bitmap", fixtures::MakePdb("DiddleDB", "DIDL", {Repeat(0x55, 5000)}), "O", {""},
         uint8_t{0x55}},
        {"a record that starts at the end of the file", fixtures::MakePdb("DoodleDB", "DIDL", {{}}), "D", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = ReadAll(c.db);
        EXPECT_EQ(o.verdicts.size(), c.verdicts.size());
        EXPECT_TRUE(o.verdicts == c.verdicts) << o.verdicts.substr(0, 80);
        EXPECT_EQ(o.readsOutside, 0u);
        EXPECT_EQ(o.disagreements, 0u);
        if (!c.names.empty()) {
            EXPECT_EQ(o.names, c.names);
        }
        if (c.fill) {
            for (const Bytes& bitmap : o.bitmaps)
                EXPECT_EQ(std::count(bitmap.begin(), bitmap.end(), *c.fill), static_cast<std::ptrdiff_t>(bitmap.size()));
        }
    }
}

// The last record runs to the end of the file, however far that is; the
// bytes after the database are zeros.
TEST(Robustness, AHugeLastRecordIsReadOnlyAsFarAsItsSketchNeeds) {
    const uint64_t kHuge = uint64_t{6} << 30;  // past what 32 bits count
    const auto low = fixtures::PatternSketches(2);
    const auto high = fixtures::PatternSketches(2, 320);
    Bytes longRuns(kDiddleBugHeaderSize, 0);  // sketch data of the longest length, all zeros
    fixtures::PutU16(longRuns, kSketchLengthAt, 0xFFFF);
    const struct {
        const char* label;
        Bytes db;
        std::string verdicts;
        std::vector<fixtures::Sketch> sketches;  // what decodes
    } cases[] = {
        {"DiddleBugDB", fixtures::MakeDiddleBugDB(low), "OO", low},
        {"DiddleBugHRDB", fixtures::MakeDiddleBugDB(high, true), "OO", high},
        {"DiddleDB", fixtures::MakeDiddleDB(low, "DiddleDB"), "OO", low},
        {"DoodleDB", fixtures::MakeDiddleDB(low, "DoodleDB"), "OO", low},
        {"DiddleIDB", fixtures::MakeDiddleDB(low, "DiddleIDB"), "OO", low},
        {"the longest sketch data, all white runs", Bug({fixtures::MakeDiddleBugRecord(low[0]), longRuns}), "OD", low},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome o = ReadAll(c.db, kHuge);
        EXPECT_EQ(o.verdicts, c.verdicts);
        EXPECT_EQ(o.readsOutside, 0u);
        EXPECT_LE(o.mostRead, kMostASketchReads);
        for (size_t i = 0; i < c.verdicts.size() && i < o.bitmaps.size(); ++i) {
            if (c.verdicts[i] == 'O') {
                EXPECT_TRUE(o.bitmaps[i] == c.sketches[i].bitmap) << "sketch " << i + 1;
            }
        }
    }
}

// A limit on file size must not leave a piece of the image behind.
TEST_F(ConverterTest, AFileSizeLimitLeavesNoPartialImage) {
    const std::string db = Database(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)));
    // In a child: the limit, and what the converter does about it, stay there.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const rlimit limit{1024, 1024};
        std::string out, err;
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? bugbmp::Run({db, "1"}, dir_, out, err) : 126);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kOutputNotWritable)
        << (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                              : "ended by signal " + std::to_string(WTERMSIG(status)));
    EXPECT_TRUE(Leftovers().empty());
}

// A database that claims gigabytes: its last record runs over a hole of
// 4 GiB that takes no disk space.
TEST_F(ConverterTest, AHugeDatabaseIsListedWithTheMemoryOfItsSketches) {
    const auto sketches = fixtures::PatternSketches(2);
    const std::string db = Database(fixtures::MakeDiddleBugDB(sketches));
    std::error_code ec;
    fs::resize_file(db, (uint64_t{4} << 30) + 4096, ec);
    ASSERT_FALSE(ec) << ec.message();
    struct stat st {};
    ASSERT_EQ(::stat(db.c_str(), &st), 0);
    if (st.st_blocks * 512 > (1 << 20)) GTEST_SKIP() << "the temporary folder keeps no sparse files";

    const Result list = Convert({db});
    EXPECT_EQ(list.code, 0) << list.out;
    ASSERT_EQ(list.OutLines().size(), 4u) << list.out;
    EXPECT_EQ(list.OutLines()[3], "    2  160x160  \"Sketch 2\"");
    EXPECT_EQ(Convert({db, "2"}).code, 0);
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(fixtures::ReadBmp(dir_ + "/2.bmp", w, h, pixels));
    EXPECT_TRUE(pixels == sketches[1].bitmap);
    // The largest converter run of this test; kilobytes.
    rusage usage {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 1024 * 1024) << "kB resident in one converter run";
}

}  // namespace
