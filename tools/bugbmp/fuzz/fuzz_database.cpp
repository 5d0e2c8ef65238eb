// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the input bytes are a database. It goes through what
// the listing does (read the header and record list, check every sketch)
// and what the per-image call does (decode a sketch, encode the bitmap),
// in memory, and what the viewer reads in process (the details), and
// traps when a result breaks what the callers rely on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bugbmp/bmp_writer.h"
#include "bugbmp/converter.h"
#include "bugbmp/details.h"
#include "bugbmp/palm_database.h"
#include "bugbmp/sketch.h"

namespace {

// Decoding makes a bitmap per sketch; more of them add little coverage.
constexpr size_t kDecodedSketches = 64;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Bytes by copy only, as a database file not held in memory gives them
// to the per-image call; MemorySource hands them out in place, as the
// listing's loaded file does.
class CopyingSource : public bugbmp::ByteSource {
public:
    explicit CopyingSource(bugbmp::MemorySource& inner) : inner_(inner) {}
    uint64_t Size() const override { return inner_.Size(); }
    bool Read(uint64_t offset, size_t length, uint8_t* out) override { return inner_.Read(offset, length, out); }

private:
    bugbmp::MemorySource& inner_;
};

// A listing line is one line of printable text.
void CheckOneLine(const std::string& line) {
    for (const char c : line) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

// The listing's verdict on sketch index, as the per-image call must agree.
bugbmp::SketchStatus CheckOne(bugbmp::ByteSource& source, const bugbmp::Database& db, size_t index,
                              std::string& name, std::string& why) {
    bugbmp::Sketch sketch;
    const bugbmp::SketchStatus status = bugbmp::CheckSketch(source, db, index, sketch, why);
    // Memory never runs short: every record lies inside the input.
    Check(status != bugbmp::SketchStatus::Unreadable);
    Check(sketch.width == db.format->width && sketch.height == db.format->height);
    Check(sketch.bitmap.empty());
    Check(status == bugbmp::SketchStatus::Ok || !why.empty());
    Check(sketch.name.size() <= bugbmp::kMaxNameBytes);
    Check(sketch.name.find('\0') == std::string::npos);
    CheckOneLine(bugbmp::SketchLine(index + 1, sketch, status != bugbmp::SketchStatus::Ok));
    name = sketch.name;
    return status;
}

void DecodeOne(bugbmp::ByteSource& source, const bugbmp::Database& db, size_t index,
               bugbmp::SketchStatus listed, const std::string& listedName, const std::string& listedWhy) {
    bugbmp::Sketch sketch;
    std::string why;
    const bugbmp::SketchStatus status = bugbmp::ReadSketch(source, db, index, sketch, why);
    Check(status == listed && sketch.name == listedName && why == listedWhy);
    Check(sketch.width == db.format->width && sketch.height == db.format->height);
    if (status != bugbmp::SketchStatus::Ok) {
        Check(!why.empty() && sketch.bitmap.empty());
        return;
    }
    const size_t stride = static_cast<size_t>(sketch.width) / 8;
    Check(sketch.bitmap.size() == stride * static_cast<size_t>(sketch.height));
    const std::vector<uint8_t> bmp = bugbmp::EncodeBmp(sketch.width, sketch.height, sketch.bitmap);
    const size_t fileStride = (static_cast<size_t>(sketch.width) + 31) / 32 * 4;
    Check(bmp.size() == 62 + fileStride * static_cast<size_t>(sketch.height));
    Check(bmp[0] == 'B' && bmp[1] == 'M');
    // Bottom-up: the top row of the sketch is the last row of the file.
    Check(std::equal(sketch.bitmap.begin(), sketch.bitmap.begin() + static_cast<std::ptrdiff_t>(stride),
                     bmp.end() - static_cast<std::ptrdiff_t>(fileStride)));
}

}  // namespace

// Valid UTF-8 (what the viewer takes the texts as), no NUL.
void CheckUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        Check(b != 0);
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 0;
        Check(n > 0 && i + n <= text.size());
        for (size_t k = 1; k < n; ++k) Check((static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80);
        i += n;
    }
}

// The details, read as the viewer reads them: every sketch the listing
// numbers, with its verdict and name, and every field within its range.
void CheckDetails(bugbmp::ByteSource& source, const bugbmp::Database& db) {
    bugbmp::DatabaseDetails details;
    std::string reason;
    Check(bugbmp::ReadDetails(source, details, reason));
    Check(details.sketches.size() == db.sketches.size());
    Check(details.deletedRecords == db.deletedRecords);
    for (const std::string& name : details.categoryNames) CheckUtf8(name);
    for (size_t i = 0; i < details.sketches.size(); ++i) {
        const bugbmp::SketchDetails& d = details.sketches[i];
        Check(d.number == static_cast<int>(i + 1));
        Check(d.category >= 0 && d.category < 16);
        Check(!d.alarm || d.alarmSet);
        Check(!d.priority || *d.priority >= 0);
        CheckUtf8(d.name);
        CheckUtf8(d.note);
        CheckOneLine(d.name);
        if (d.repeat) Check(!bugbmp::RepeatInWords(*d.repeat).empty());
        CheckOneLine(bugbmp::CategoryName(details, d.category));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bugbmp::MemorySource source(data, size);
    CopyingSource copying(source);
    bugbmp::Database db;
    std::string reason;
    if (!bugbmp::ReadDatabase(source, db, reason)) {
        Check(!reason.empty());
        bugbmp::DatabaseDetails details;
        std::string detailsReason;
        Check(!bugbmp::ReadDetails(source, details, detailsReason) && detailsReason == reason);
        return 0;
    }
    // Bytes by copy, as a file read record by record gives them.
    CheckDetails(copying, db);
    Check(db.format != nullptr);
    CheckOneLine(bugbmp::report::TotalLine(db.format->compressed, db.sketches.size()));
    uint64_t previousEnd = 0;
    for (const bugbmp::SketchRecord& rec : db.sketches) {
        // Cut records keep only what lies inside the file.
        Check(rec.offset >= previousEnd && rec.length <= size && rec.offset <= size - rec.length);
        previousEnd = rec.offset + rec.length;
    }
    // Every sketch as the listing sees it; records do not overlap, so this
    // stays linear in the input. The first ones and the last also decoded.
    const size_t count = db.sketches.size();
    for (size_t i = 0; i < count; ++i) {
        std::string name, why;
        const bugbmp::SketchStatus listed = CheckOne(source, db, i, name, why);
        if (i < kDecodedSketches || i + 1 == count) DecodeOne(copying, db, i, listed, name, why);
    }
    return 0;
}
