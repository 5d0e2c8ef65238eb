// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch.h"

#include <algorithm>

namespace bugbmp {
namespace {

std::string NameFrom(const std::vector<uint8_t>& bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

// Reads up to max bytes at offset, never past limit.
bool ReadUpTo(ByteSource& source, uint64_t offset, uint64_t limit, size_t max,
              std::vector<uint8_t>& out) {
    const uint64_t available = limit > offset ? limit - offset : 0;
    out.resize(static_cast<size_t>(std::min<uint64_t>(available, max)));
    return out.empty() || source.Read(offset, out.size(), out.data());
}

// decode false: only whether the runs decode, and the name; no bitmap.
SketchStatus ReadDiddleBug(ByteSource& source, const SketchRecord& rec, bool decode, Sketch& sketch,
                           std::string& why) {
    if (rec.length < kDiddleBugHeaderSize) {
        why = "the record is too short for a DiddleBug sketch (" + std::to_string(rec.length) +
              " bytes)";
        return SketchStatus::Damaged;
    }
    uint8_t header[kDiddleBugHeaderSize];
    if (!source.Read(rec.offset, sizeof header, header)) return SketchStatus::Unreadable;
    const size_t sketchLength = static_cast<size_t>((header[kSketchLengthAt] << 8) | header[kSketchLengthAt + 1]);
    const uint64_t sketchAt = rec.offset + kDiddleBugHeaderSize;
    const uint64_t recordEnd = rec.offset + rec.length;

    if (sketchLength > rec.length - kDiddleBugHeaderSize) {
        why = "the sketch data runs past the end of the record";
        return SketchStatus::Damaged;
    }
    // The name follows the sketch data; read it first so that even a
    // damaged sketch shows its name where it can be found.
    const uint64_t nameAt = sketchAt + sketchLength;
    const size_t nameMax = static_cast<size_t>(std::min<uint64_t>(recordEnd - nameAt, kMaxNameBytes));
    if (const uint8_t* inPlace = source.View(nameAt, nameMax)) {
        sketch.name.assign(reinterpret_cast<const char*>(inPlace),
                           std::find(inPlace, inPlace + nameMax, uint8_t{0}) - inPlace);
    } else {
        std::vector<uint8_t> name;
        if (!ReadUpTo(source, nameAt, recordEnd, kMaxNameBytes, name))
            return SketchStatus::Unreadable;
        sketch.name = NameFrom(name);
    }
    if (sketchLength <= kRunsAt) {
        why = "the sketch data holds no bitmap";
        return SketchStatus::Damaged;
    }
    const size_t runsSize = sketchLength - kRunsAt;
    std::vector<uint8_t> copy;
    const uint8_t* runs = source.View(sketchAt + kRunsAt, runsSize);
    if (runs == nullptr) {
        copy.resize(runsSize);
        if (!source.Read(sketchAt + kRunsAt, runsSize, copy.data())) return SketchStatus::Unreadable;
        runs = copy.data();
    }
    const size_t total = static_cast<size_t>(sketch.width / 8) * sketch.height;
    // The listing: the decoder's verdict, and no bitmap made.
    if (!decode) return CheckRuns(runs, runsSize, total, why) ? SketchStatus::Ok : SketchStatus::Damaged;
    sketch.bitmap.assign(total, 0);
    return DecodeRuns(runs, runsSize, sketch.bitmap, why) ? SketchStatus::Ok : SketchStatus::Damaged;
}

SketchStatus ReadPlain(ByteSource& source, const SketchRecord& rec, bool named, bool decode,
                       Sketch& sketch, std::string& why) {
    const size_t needed = kPlainBitmapSize + (named ? kDiddleINameSize : 0);
    if (rec.length < needed) {
        why = "the record is too short for a sketch (" + std::to_string(rec.length) + " of " +
              std::to_string(needed) + " bytes)";
        return SketchStatus::Damaged;
    }
    if (decode) {
        sketch.bitmap.resize(kPlainBitmapSize);
        if (!source.Read(rec.offset, kPlainBitmapSize, sketch.bitmap.data()))
            return SketchStatus::Unreadable;
    }
    if (named) {
        std::vector<uint8_t> name(kDiddleINameSize);
        if (!source.Read(rec.offset + kPlainBitmapSize, name.size(), name.data()))
            return SketchStatus::Unreadable;
        name.resize(std::min(name.size(), kMaxNameBytes));
        sketch.name = NameFrom(name);
    }
    return SketchStatus::Ok;
}

// The bytes of the bitmap one run head stands for.
constexpr size_t RunLength(unsigned head) { return (head & 0x80) ? (head & 0x3Fu) + 1 : (head & 0x7Fu) + 1; }
// A literal run: its bytes follow the head as they are.
constexpr bool IsLiteral(unsigned head) { return (head & 0xC0) == 0xC0; }

}  // namespace

bool CheckRuns(const uint8_t* runs, size_t size, size_t total, std::string& why) {
    // Only the lengths: a literal run's bytes are stepped over, not read.
    size_t filled = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t head = runs[i];
        const size_t length = RunLength(head);
        if (length > total - filled) {
            why = "the runs overflow the bitmap (at byte " + std::to_string(i + kRunsAt) +
                  " of the sketch data)";
            return false;
        }
        filled += length;
        // A branch, not a select: the processor goes on along the likely
        // path instead of waiting for each head (a third faster).
        if (IsLiteral(head)) {
            i += 1 + length;
        } else {
            ++i;
        }
    }
    // Only a literal run can step past the end, and only the last one.
    if (i > size) {
        why = "the sketch data ends inside a run";
        return false;
    }
    if (filled < total) {
        why = "the runs end short of the bitmap (" + std::to_string(filled) + " of " +
              std::to_string(total) + " bytes)";
        return false;
    }
    return true;
}

bool DecodeRuns(const uint8_t* runs, size_t size, std::vector<uint8_t>& out, std::string& why) {
    if (!CheckRuns(runs, size, out.size(), why)) return false;
    // Checked: every run lies within the code and within the bitmap.
    uint8_t* to = out.data();
    size_t i = 0;
    while (i < size) {
        const uint8_t head = runs[i++];
        const size_t length = RunLength(head);
        if (IsLiteral(head)) {
            std::copy_n(runs + i, length, to);
            i += length;
        } else {
            std::fill_n(to, length, (head & 0x80) ? uint8_t{0xFF} : uint8_t{0x00});
        }
        to += length;
    }
    return true;
}

namespace {

SketchStatus Read(ByteSource& source, const Database& db, size_t index, bool decode,
                  Sketch& sketch, std::string& why) {
    // Cleared, not replaced: a listing reuses one sketch and its buffers.
    sketch.bitmap.clear();
    sketch.name.clear();
    sketch.width = db.format->width;
    sketch.height = db.format->height;
    const SketchRecord& rec = db.sketches.at(index);
    SketchStatus status;
    if (db.format->compressed) {
        status = ReadDiddleBug(source, rec, decode, sketch, why);
    } else {
        status = ReadPlain(source, rec, db.format->named, decode, sketch, why);
    }
    if (status == SketchStatus::Unreadable) why = "the database could not be read";
    // What failed is the cut, whatever part of the record it hit.
    if (status == SketchStatus::Damaged && rec.cut)
        why = rec.length == 0 ? "the record starts past the end of the file (the file is cut off)"
                              : "the record runs past the end of the file (the file is cut off)";
    if (status != SketchStatus::Ok) sketch.bitmap.clear();
    return status;
}

}  // namespace

SketchStatus ReadSketch(ByteSource& source, const Database& db, size_t index, Sketch& sketch,
                        std::string& why) {
    return Read(source, db, index, true, sketch, why);
}

SketchStatus CheckSketch(ByteSource& source, const Database& db, size_t index, Sketch& sketch,
                         std::string& why) {
    return Read(source, db, index, false, sketch, why);
}

void AppendDisplayName(std::string& out, std::string_view raw) {
    // Code page 1252 at 0x80 to 0x9F; 0 marks the codes it leaves unassigned.
    static const char16_t kHigh[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    for (const char c : raw.substr(0, kMaxNameBytes)) {
        const auto b = static_cast<unsigned char>(c);
        char32_t code = b;
        if (b < 0x20 || b == 0x7F) code = '?';
        else if (b >= 0x80 && b < 0xA0) code = kHigh[b - 0x80] ? kHigh[b - 0x80] : U'?';
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

std::string DisplayName(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    AppendDisplayName(out, raw);
    return out;
}

}  // namespace bugbmp
