// SPDX-License-Identifier: GPL-3.0-or-later
// What the converter tells the program that starts it, written and read
// by the same code: the converter writes its report with the writers
// below, Skribbon reads it with the readers, and the exit codes are the
// converter's own.
//
// The report of "bugbmp.exe DATABASE", one line each (UTF-8, LF):
//   BugBMP 2.05 - Palm Diddle and DiddleBug sketch converter
//   Database format: Compressed.  Total: 3 bitmap(s).
//       1  160x160  "A name"
//       2  160x160  damaged
//       3  160x160
// or, for a database it cannot read, the first line and "bugbmp: why".
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bugbmp {

struct Sketch;

enum ExitCode {
    kDone = 0,
    kUsage = 1,
    kUnreadableDatabase = 2,
    kNoSuchSketch = 3,
    kDamagedSketch = 4,
    kOutputNotWritable = 5,
};

namespace report {

// The total line: kFormatLead, the format word, kTotalLead, the count and
// kTotalEnd. The count starts at CountColumn of its format.
inline constexpr std::string_view kFormatLead = "Database format: ";
inline constexpr std::string_view kCompressed = "Compressed";
inline constexpr std::string_view kUncompressed = "Uncompressed";
inline constexpr std::string_view kTotalLead = ".  Total: ";
inline constexpr std::string_view kTotalEnd = " bitmap(s).";

constexpr std::size_t CountColumn(bool compressed) {
    return kFormatLead.size() + (compressed ? kCompressed : kUncompressed).size() + kTotalLead.size();
}

// A sketch's line: the number right-aligned in kNumberWidth, then
// "WIDTHxHEIGHT", then kDamaged for a sketch that cannot be decoded and the
// name in quote marks for one that has a name, each after kGap.
inline constexpr std::size_t kNumberWidth = 5;
inline constexpr std::string_view kGap = "  ";
inline constexpr std::string_view kDamaged = "damaged";

// --- Writing (the converter) ---

std::string TotalLine(bool compressed, std::size_t count);
// A sketch's line added to the end of out (no line end).
void AppendSketchLine(std::string& out, std::size_t number, const Sketch& sketch, bool damaged);

// --- Reading (Skribbon): a line without its line end ---

// Whether line is a total line: "... Total: ... bitmap(s).".
bool IsTotalLine(std::string_view line);
// The format a total line names: true for compressed, false for
// uncompressed, none for a line that names neither.
std::optional<bool> FormatOfTotalLine(std::string_view line);
// The count of a total line of the format, read from its column; none for
// a count that is no whole number, or a line too short to hold one.
std::optional<std::int64_t> CountOfTotalLine(std::string_view line, bool compressed);

struct SketchEntry {
    int number = 0;    // from 1
    std::string name;  // "" for a sketch without one
};
// A sketch's line read back, blanks and tabs around its parts taken as
// they come; none for any other line.
std::optional<SketchEntry> ReadSketchLine(std::string_view line);

}  // namespace report
}  // namespace bugbmp
