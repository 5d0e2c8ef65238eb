// SPDX-License-Identifier: GPL-3.0-or-later
#include "details.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "sketch.h"

namespace bugbmp {
namespace {

// Gathers what a sketch database stores besides its pictures, turning raw big-endian fields into
// checked values and text. ReadDetails lets ReadDatabase accept the file and locate the records,
// takes dates and the category list by way of the header, then visits each sketch: verdict and
// name come from CheckSketch, and compressed formats add the fields of the record header and the
// note. A field that fails its checks keeps its default, so the reading helpers simply return
// early instead of reporting an error. RepeatInWords and CategoryName need no file and work on the
// finished results.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
// The bytes are widened before shifting, since a top byte of 0x80 or more shifted by 24 as a plain
// int would run into the sign bit.
uint32_t U32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// A Palm record holds at most 64 kB; a longer "note" is garbage, and is
// not copied in full.
constexpr size_t kMaxNoteBytes = 65535;
// Priorities run from 1 to 5 on the handheld; some room above for other
// versions, none for garbage.
constexpr int kMaxPriority = 98;

// Palm text with its line breaks and tabs kept; other control characters
// become '?' as in names.
std::string NoteText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    size_t start = 0;
    // Line by line through the name decoder, which cuts at kMaxNameBytes.
    while (start <= raw.size()) {
        const size_t stop = std::min(raw.find_first_of("\n\t", start), raw.size());
        // Code page 1252 has one byte per character, so cutting a long line into pieces cannot
        // split a character.
        for (size_t at = start; at < stop; at += kMaxNameBytes)
            AppendDisplayName(out, raw.substr(at, std::min(kMaxNameBytes, stop - at)));
        // This is the way out of the loop. A text ending in a line break comes round once more
        // with start equal to the size, adds nothing and stops here.
        if (stop == raw.size()) break;
        out += raw[stop];
        start = stop + 1;
    }
    return out;
}

bool IsValidDate(int year, int month, int day) {
    using namespace std::chrono;
    // The month is bounded before the cast because std::chrono::month keeps only a small unsigned
    // value; ok() then rejects days the month lacks, such as 31 April or 29 February 1903.
    return month >= 1 && month <= 12 && day >= 1 &&
           std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)))
               .ok();
}

constexpr uint16_t kNoEndDate = 0xFFFF;

std::optional<Repeat> RepeatFrom(const uint8_t* p) {
    if (p[0] > static_cast<uint8_t>(RepeatType::Yearly)) return std::nullopt;
    Repeat r{static_cast<RepeatType>(p[0]), std::nullopt, p[4], p[5], p[6]};
    // Without a repeat the other bytes carry no meaning, so they are not checked and cannot turn
    // "no repeat" into "unknown".
    if (r.type == RepeatType::None) return r;
    const uint16_t end = U16(p + 2);
    if (end != kNoEndDate) {
        // Example: 0xC8DE is 51422, which gives 51422 >> 9 = 100, so year 2004, then month 6 and
        // day 30.
        const int year = 1904 + (end >> 9), month = (end >> 5) & 0x0F, day = end & 0x1F;
        if (!IsValidDate(year, month, day)) return std::nullopt;
        r.end = PalmDate{year, month, day};
    }
    if (r.frequency == 0) return std::nullopt;
    switch (r.type) {
    case RepeatType::Weekly:
        // At least one weekday, and no eighth one.
        if ((r.repeatOn & 0x7F) == 0 || (r.repeatOn & 0x80) != 0 || r.startOfWeek > 1) return std::nullopt;
        break;
    case RepeatType::MonthlyByDay:
        // The largest value is 34, the last Saturday: week 4, weekday 6.
        if (r.repeatOn > 4 * 7 + 6) return std::nullopt;
        break;
    default:
        break;
    }
    return r;
}

// The DiddleBug record header's fields, and the note after the name.
void ReadDiddleBugFields(ByteSource& source, const SketchRecord& rec, SketchDetails& d) {
    if (rec.length < kDiddleBugHeaderSize) return;
    uint8_t h[kDiddleBugHeaderSize];
    if (!source.Read(rec.offset, sizeof h, h)) return;
    // Set as soon as the header is in hand; the returns further down cost only the note.
    d.hasDiddleBugFields = true;
    const uint16_t flags = U16(h + 12);
    d.alarmSet = flags & kFlagAlarmSet;
    d.countdown = flags & kFlagCountdown;
    d.locked = flags & kFlagLocked;
    if (d.alarmSet) d.alarm = FromPalmSeconds(U32(h));
    // Read as signed, so 0xFFFF becomes -1 and is left unknown rather than shown as 65535.
    const int priority = static_cast<int16_t>(U16(h + 14));
    if (priority >= 0 && priority <= kMaxPriority) d.priority = priority;
    d.repeat = RepeatFrom(h + 18);

    // Name and note follow the sketch data, each ended by a NUL inside the
    // record; without both NULs the note is unknown.
    const uint64_t sketchLength = U16(h + kSketchLengthAt);
    const uint64_t end = rec.offset + rec.length;
    const uint64_t nameAt = rec.offset + kDiddleBugHeaderSize + sketchLength;
    if (nameAt >= end) return;
    // Declared out here because text may point into it until the note has been decoded.
    std::vector<uint8_t> copy;
    const size_t span = static_cast<size_t>(std::min<uint64_t>(end - nameAt, 2 * kMaxNoteBytes));
    const uint8_t* text = source.View(nameAt, span);
    // A source that cannot hand out its bytes in place gives nullptr, and the span is copied
    // instead.
    if (text == nullptr) {
        copy.resize(span);
        if (!source.Read(nameAt, span, copy.data())) return;
        text = copy.data();
    }
    const uint8_t* nameEnd = std::find(text, text + span, uint8_t{0});
    if (nameEnd == text + span) return;
    // If the name's NUL is the last byte of the span, noteAt equals the end, the next search finds
    // nothing and the note stays "".
    const uint8_t* noteAt = nameEnd + 1;
    const uint8_t* noteEnd = std::find(noteAt, text + span, uint8_t{0});
    if (noteEnd == text + span) return;
    const size_t noteLength = std::min(static_cast<size_t>(noteEnd - noteAt), kMaxNoteBytes);
    d.note = NoteText(std::string_view(reinterpret_cast<const char*>(noteAt), noteLength));
}

// The standard category list, when the app info block holds a whole one
// between the record list and the records.
void ReadCategories(ByteSource& source, const uint8_t* header, const Database& db, DatabaseDetails& out) {
    const uint64_t at = U32(header + 52);
    const uint64_t listEnd = kHeaderSize + kEntrySize * static_cast<uint64_t>(U16(header + 76));
    // The sums are 64-bit, so a huge offset cannot wrap round and pass. A list at offset 80 needs
    // 276 bytes, so the records may start no earlier than 356.
    if (at == 0 || at < listEnd || at + kCategoryListSize > db.recordsStart ||
        at + kCategoryListSize > source.Size())
        return;
    uint8_t list[kCategoryListSize];
    if (!source.Read(at, sizeof list, list)) return;
    out.categoriesKnown = true;
    for (size_t i = 0; i < kCategoryCount; ++i) {
        const char* name = reinterpret_cast<const char*>(list + 2 + i * kCategoryNameSize);
        const size_t length = strnlen(name, kCategoryNameSize);
        // A name filling all 16 bytes has no NUL and leaves its slot "", while the other slots are
        // still read.
        if (length < kCategoryNameSize) out.categoryNames[i] = DisplayName(std::string_view(name, length));
    }
}

}  // namespace

std::optional<DateTime> FromPalmSeconds(uint32_t seconds) {
    if (seconds == 0 || seconds == 0xFFFFFFFFu) return std::nullopt;
    using namespace std::chrono;
    const sys_days epoch = sys_days(std::chrono::year(1904) / January / 1);
    // Example: 90061 seconds are 1 day and 3661 seconds, giving 1904-01-02 01:01:01.
    const uint32_t days = seconds / 86400, rest = seconds % 86400;
    const year_month_day date(epoch + std::chrono::days(days));
    return DateTime{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(rest / 3600),
                    static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60)};
}

bool ReadDetails(ByteSource& source, DatabaseDetails& out, std::string& reason) {
    // Cleared first, so a failed call leaves no details of an earlier database behind.
    out = DatabaseDetails{};
    Database db;
    if (!ReadDatabase(source, db, reason)) return false;
    uint8_t header[kHeaderSize];
    if (!source.Read(0, kHeaderSize, header)) {
        reason = "the file is too short to be a Palm database";
        return false;
    }
    out.name = db.format->dbName;
    out.kind = db.format->kind;
    out.fileSize = source.Size();
    out.created = FromPalmSeconds(U32(header + 36));
    out.modified = FromPalmSeconds(U32(header + 40));
    out.backedUp = FromPalmSeconds(U32(header + 44));
    out.deletedRecords = db.deletedRecords;
    ReadCategories(source, header, db, out);

    out.sketches.reserve(db.sketches.size());
    Sketch sketch;
    std::string why;
    // Any status but Ok marks the sketch as damaged and the loop goes on, so an unreadable sketch
    // keeps its place and number.
    for (size_t i = 0; i < db.sketches.size(); ++i) {
        const SketchRecord& rec = db.sketches[i];
        SketchDetails d;
        d.number = static_cast<int>(i + 1);
        // The listing's verdict and name: the same reading, the same result.
        d.damaged = CheckSketch(source, db, i, sketch, why) != SketchStatus::Ok;
        d.name = DisplayName(sketch.name);
        d.category = rec.attributes & kCategoryMask;
        d.isPrivate = rec.attributes & kPrivateAttribute;
        if (db.format->compressed) ReadDiddleBugFields(source, rec, d);
        out.sketches.push_back(std::move(d));
    }
    return true;
}

bool ReadDetailsFile(const std::string& path, DatabaseDetails& out, std::string& reason) {
    FileSource source;
    // When Open fails, out is left as the caller passed it, since only ReadDetails clears it.
    if (!source.Open(path, reason)) return false;
    // Read, not mapped: a mapped file that shrank would end the calling
    // process (LoadAll is for the converter's own runs).
    return ReadDetails(source, out, reason);
}

std::string RepeatInWords(const Repeat& r) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kWeeks[] = {"1st", "2nd", "3rd", "4th", "last"};
    auto every = [&](const char* unit) {
        return r.frequency == 1 ? std::string("every ") + unit
                                : "every " + std::to_string(r.frequency) + " " + unit + "s";
    };
    std::string words;
    switch (r.type) {
    case RepeatType::None:
        return "none";
    case RepeatType::Daily:
        words = every("day");
        break;
    case RepeatType::Weekly: {
        words = every("week") + " on ";
        bool first = true;
        // In the order of the handheld's week.
        for (int i = 0; i < 7; ++i) {
            // With a Monday start, i = 0 gives day 1 and i = 6 wraps to day 0, putting Sunday
            // last. Bits 0x12 then read "Mon, Thu".
            const int day = (i + (r.startOfWeek == 1 ? 1 : 0)) % 7;
            if (!(r.repeatOn & (1u << day))) continue;
            if (!first) words += ", ";
            words += kDays[day];
            first = false;
        }
        break;
    }
    case RepeatType::MonthlyByDay:
        // Example: 33 is week 4, weekday 5, "the last Fri". The min keeps the index inside kWeeks
        // for a Repeat that did not pass through RepeatFrom.
        words = every("month") + " on the " + kWeeks[std::min(r.repeatOn / 7, 4)] + " " + kDays[r.repeatOn % 7];
        break;
    case RepeatType::MonthlyByDate:
        words = every("month") + " on the same date";
        break;
    case RepeatType::Yearly:
        words = every("year");
        break;
    }
    // The month is tested again because it indexes kMonths and a caller may have filled in the
    // Repeat itself.
    if (r.end && r.end->month >= 1 && r.end->month <= 12)
        words += " until " + std::to_string(r.end->day) + " " + kMonths[r.end->month - 1] + " " +
                 std::to_string(r.end->year);
    return words;
}

std::string CategoryName(const DatabaseDetails& db, int category) {
    if (category < 0 || category >= static_cast<int>(kCategoryCount)) return "";
    // Mixing a stored string with a temporary makes the conditional yield a new string, which the
    // reference keeps alive until the function returns.
    const std::string& name = db.categoriesKnown ? db.categoryNames[static_cast<size_t>(category)] : std::string();
    if (category == 0 && name.empty()) return "Unfiled";
    return name;
}

}  // namespace bugbmp
