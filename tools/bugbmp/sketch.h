// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding one sketch record into a bitmap and a name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "palm_database.h"

namespace bugbmp {

// Top-down rows of width / 8 bytes; bit 7 is the leftmost pixel, a set
// bit is black.
struct Sketch {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bitmap;
    std::string name;  // as stored, without its NUL; empty for Diddle and Doodle
};

enum class SketchStatus { Ok, Damaged, Unreadable };

// Reads and decodes sketch number index (0-based) of db. Damaged: the
// record cannot be decoded (why says how). Unreadable: the file could not
// be read. Ok fills sketch; the name is filled as far as it was found in
// every case.
SketchStatus ReadSketch(ByteSource& source, const Database& db, size_t index, Sketch& sketch,
                        std::string& why);

// As ReadSketch, with the same verdict and name, but the bitmap is left
// empty: what the listing needs, without the cost of expanding every
// sketch.
SketchStatus CheckSketch(ByteSource& source, const Database& db, size_t index, Sketch& sketch,
                         std::string& why);

// The rule for run code, the one the decoder checks with and the listing
// calls alone: true when the runs fill exactly total bytes, else false
// with a reason.
bool CheckRuns(const uint8_t* runs, size_t size, size_t total, std::string& why);

// Expands DiddleBug runs into exactly out.size() bytes. False with the
// reason of CheckRuns when they do not fill it.
bool DecodeRuns(const uint8_t* runs, size_t size, std::vector<uint8_t>& out, std::string& why);

// The DiddleBug record layout.
constexpr size_t kDiddleBugHeaderSize = 26;
constexpr size_t kSketchLengthAt = 8;
constexpr size_t kThumbnailSize = 80;
constexpr size_t kRunsAt = kThumbnailSize + 1;  // within the sketch data
// Diddle and Doodle records.
constexpr size_t kPlainBitmapSize = 3200;
constexpr size_t kDiddleINameSize = 160;
// The longest name shown; longer ones are cut.
constexpr size_t kMaxNameBytes = 128;

// A name fit for one line of the listing: Palm text (Windows code page
// 1252) as UTF-8, control characters and unassigned codes as '?'.
std::string DisplayName(std::string_view raw);
// The same, added to the end of out.
void AppendDisplayName(std::string& out, std::string_view raw);

}  // namespace bugbmp
