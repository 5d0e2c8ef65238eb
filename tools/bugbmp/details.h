// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a sketch database holds besides the pictures: each sketch's
// name, note, category, private mark, DiddleBug flags, alarm, priority and
// repeat, and the database's own name, kind, dates and category list.
// Read in one pass over the file, in process: the viewer and the
// thumbnailer call this instead of starting the converter for it.
//
// Garbage never stops the reading and never hides a sketch: a field whose
// bytes make no sense is left unknown (nullopt, "" or false as its comment
// says), and every sketch the listing numbers is here, damaged or not.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "palm_database.h"

namespace bugbmp {

// A date and time as the handheld kept it: local time, no time zone.
struct DateTime {
    int year, month, day, hour, minute, second;
    bool operator==(const DateTime&) const = default;
};

// Palm OS seconds since 1904-01-01 00:00. nullopt for 0 (never set) and
// 0xFFFFFFFF (the "no date" mark).
std::optional<DateTime> FromPalmSeconds(uint32_t seconds);

// The repeat types of Palm's Date Book, in their stored order.
enum class RepeatType { None, Daily, Weekly, MonthlyByDay, MonthlyByDate, Yearly };

struct PalmDate {
    int year, month, day;
    bool operator==(const PalmDate&) const = default;
};

// Palm's RepeatInfoType as the 68k handheld lays it out (8 bytes):
//   0 type (u8)  1 pad  2-3 end date (packed: year since 1904 in bits 9-15,
//   month in 5-8, day in 0-4; 0xFFFF none)  4 frequency  5 repeat-on
//   6 start of week  7 pad
struct Repeat {
    RepeatType type;
    std::optional<PalmDate> end;  // nullopt: repeats for ever
    int frequency;                // every N days, weeks, months or years
    // Weekly: the weekdays, bit 0 Sunday to bit 6 Saturday. Monthly by
    // day: week * 7 + weekday (week 0-3 the first to fourth, 4 the last).
    uint8_t repeatOn;
    int startOfWeek;  // 0 Sunday, 1 Monday
    bool operator==(const Repeat&) const = default;
};

// The DiddleBug record flags.
constexpr uint16_t kFlagAlarmSet = 0x0001;
constexpr uint16_t kFlagCountdown = 0x0002;
constexpr uint16_t kFlagLocked = 0x0004;
// Record attributes: bits 0-3 the category, 0x10 private.
constexpr uint8_t kCategoryMask = 0x0F;
constexpr uint8_t kPrivateAttribute = 0x10;
// The standard category list at the start of the app info block.
constexpr size_t kCategoryCount = 16;
constexpr size_t kCategoryNameSize = 16;
constexpr size_t kCategoryListSize = 2 + kCategoryCount * kCategoryNameSize + kCategoryCount + 2;  // 276

struct SketchDetails {
    int number = 0;        // the image number the listing gives it (1-based)
    bool damaged = false;  // the listing's verdict: its picture cannot be made
    // UTF-8 from Palm's code page 1252. name is exactly the listing's name;
    // note keeps its line breaks (LF) and tabs, "" when it has none or its
    // bytes run past the record.
    std::string name, note;
    int category = 0;  // 0-15 from the attributes
    bool isPrivate = false;
    bool hasDiddleBugFields = false;  // false: Diddle, DiddleI, Doodle (and a record too short)
    bool alarmSet = false, countdown = false, locked = false;
    std::optional<DateTime> alarm;  // only when the alarm flag is set and the seconds make a date
    std::optional<int> priority;    // zero-based; nullopt when out of range
    std::optional<Repeat> repeat;   // nullopt: unknown (bytes make no sense); type None: no repeat
};

struct DatabaseDetails {
    std::string name;  // the header's database name ("DiddleBugDB", ...)
    Kind kind = Kind::DiddleBug;
    uint64_t fileSize = 0;
    std::optional<DateTime> created, modified, backedUp;
    // false: no app info block, or one outside the file, overlapping the
    // records or cut short. A slot whose name has no NUL is "" as well.
    bool categoriesKnown = false;
    std::array<std::string, kCategoryCount> categoryNames;  // "" = unused slot
    size_t deletedRecords = 0;
    std::vector<SketchDetails> sketches;  // in image-number order
};

// Reads the details of every sketch. False with the listing's reason only
// when the converter would refuse the database as well.
bool ReadDetails(ByteSource& source, DatabaseDetails& out, std::string& reason);
bool ReadDetailsFile(const std::string& path, DatabaseDetails& out, std::string& reason);

// The repeat in English words: "none", "every day", "every 2 weeks on Mon,
// Thu until 30 Jun 2004", "every month on the last Fri", "every year".
std::string RepeatInWords(const Repeat& repeat);

// The name of a category: "Unfiled" for 0 unless the list renames it, ""
// for any other category when the list is unknown or the slot is unused.
std::string CategoryName(const DatabaseDetails& db, int category);

}  // namespace bugbmp
