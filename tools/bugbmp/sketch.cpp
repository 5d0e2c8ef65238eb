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
// defer (only without decode): runs held in place are handed back for the
// caller to walk, with the status Ok that holds if they fit.
SketchStatus ReadDiddleBug(ByteSource& source, const SketchRecord& rec, bool decode, Sketch& sketch,
                           std::string& why, PendingRuns* defer) {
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
    if (defer != nullptr && copy.empty()) {
        *defer = {runs, runsSize, total};
        return SketchStatus::Ok;
    }
    // The common case of the listing: the runs fit, and no bitmap is made.
    if (!decode && RunsFit(runs, runsSize, total)) return SketchStatus::Ok;
    sketch.bitmap.assign(total, 0);
    if (!DecodeRuns(runs, runsSize, sketch.bitmap, why)) return SketchStatus::Damaged;
    if (!decode) sketch.bitmap.clear();
    return SketchStatus::Ok;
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
// The bytes of run code one run takes, its head included.
constexpr size_t RunCodeBytes(unsigned head) { return IsLiteral(head) ? RunLength(head) + 1 : 1; }

// A run head's two effects in one number: the bitmap bytes it stands for
// in the low half, the bytes of run code it takes in the high half.
struct HeadEffects {
    uint64_t of[256];
    constexpr HeadEffects() : of() {
        for (unsigned h = 0; h < 256; ++h) of[h] = RunLength(h) | (uint64_t{RunCodeBytes(h)} << 32);
    }
};
constexpr HeadEffects kHeadEffects;

}  // namespace

bool DecodeRuns(const uint8_t* runs, size_t size, std::vector<uint8_t>& out, std::string& why) {
    const size_t total = out.size();
    size_t filled = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t head = runs[i++];
        const size_t length = RunLength(head);
        if (length > total - filled) {
            why = "the runs overflow the bitmap (at byte " + std::to_string(i - 1 + kRunsAt) +
                  " of the sketch data)";
            return false;
        }
        if (IsLiteral(head)) {
            if (length > size - i) {
                why = "the sketch data ends inside a run";
                return false;
            }
            std::copy(runs + i, runs + i + length, out.begin() + static_cast<std::ptrdiff_t>(filled));
            i += length;
        } else {
            const uint8_t value = (head & 0x80) ? 0xFF : 0x00;
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(filled), length, value);
        }
        filled += length;
    }
    if (filled < total) {
        why = "the runs end short of the bitmap (" + std::to_string(filled) + " of " +
              std::to_string(total) + " bytes)";
        return false;
    }
    return true;
}

bool RunsFit(const uint8_t* runs, size_t size, size_t total) {
    // Only the lengths: a literal run's bytes are stepped over. Runs that
    // overflow the bitmap show as a sum above total at the end.
    size_t filled = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t head = runs[i];
        filled += RunLength(head);
        i += RunCodeBytes(head);
    }
    return i == size && filled == total;
}

void RunsFitEach(const PendingRuns* runs, size_t count, bool* fits) {
    // One run code is a chain of dependent reads, each head saying where
    // the next one is. Several codes walked side by side keep the
    // processor busy while each waits for its next head.
    constexpr size_t kLanes = 8;
    size_t first = 0;
    for (; first + kLanes <= count; first += kLanes) {
        const PendingRuns* r = runs + first;
        // An empty code has no head to read, and a code near 2^32 bytes
        // would carry between the halves: such a group goes one by one.
        bool plain = false;
        for (size_t k = 0; k < kLanes; ++k) plain |= r[k].size == 0 || r[k].size >= (size_t{1} << 24);
        if (plain) {
            for (size_t k = 0; k < kLanes; ++k) fits[first + k] = RunsFit(r[k].runs, r[k].size, r[k].total);
            continue;
        }
        // Bytes of run code walked (high half) and bitmap bytes (low half).
        uint64_t walked[kLanes] = {};
        bool any = true;
        while (any) {
            any = false;
#pragma GCC unroll 8
            for (size_t k = 0; k < kLanes; ++k) {
                const uint64_t at = walked[k] >> 32;
                const bool live = at < r[k].size;
                any |= live;
                const uint64_t effect = kHeadEffects.of[r[k].runs[live ? at : 0]];
                walked[k] += live ? effect : 0;
            }
        }
        for (size_t k = 0; k < kLanes; ++k)
            fits[first + k] = (walked[k] >> 32) == r[k].size && (walked[k] & 0xFFFFFFFFu) == r[k].total;
    }
    for (; first < count; ++first) fits[first] = RunsFit(runs[first].runs, runs[first].size, runs[first].total);
}

namespace {

SketchStatus Read(ByteSource& source, const Database& db, size_t index, bool decode,
                  Sketch& sketch, std::string& why, PendingRuns* defer = nullptr) {
    // Cleared, not replaced: a listing reuses one sketch and its buffers.
    sketch.bitmap.clear();
    sketch.name.clear();
    sketch.width = db.format->width;
    sketch.height = db.format->height;
    const SketchRecord& rec = db.sketches.at(index);
    SketchStatus status;
    if (db.format->compressed) {
        status = ReadDiddleBug(source, rec, decode, sketch, why, defer);
    } else {
        status = ReadPlain(source, rec, db.format->kind == Kind::DiddleI, decode, sketch, why);
    }
    if (status == SketchStatus::Unreadable) why = "the database could not be read";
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

SketchStatus CheckSketchDeferred(ByteSource& source, const Database& db, size_t index, Sketch& sketch,
                                 std::string& why, PendingRuns& pending) {
    pending = PendingRuns{};
    return Read(source, db, index, false, sketch, why, &pending);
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
