// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a Palm database (PDB) file of one of the five sketch kinds: the
// header, the record list and the bytes of single records. Only the
// record list is held in memory; records are read when they are needed,
// so a per-image run of a database with thousands of sketches stays cheap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kinds.h"

namespace bugbmp {

// Where the bytes come from: a file, or memory in tests and fuzzing.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly length bytes at offset; false on a short read or error.
    virtual bool Read(uint64_t offset, size_t length, uint8_t* out) = 0;
    // The bytes in place when the source holds them in memory, else
    // nullptr (then Read them).
    virtual const uint8_t* View(uint64_t /*offset*/, size_t /*length*/) { return nullptr; }
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MemorySource(const std::vector<uint8_t>& bytes) : MemorySource(bytes.data(), bytes.size()) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, size_t length, uint8_t* out) override;
    const uint8_t* View(uint64_t offset, size_t length) override;

private:
    const uint8_t* data_;
    size_t size_;
};

class FileSource : public ByteSource {
public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;
    // False with a reason when the path is no readable regular file.
    bool Open(const std::string& path, std::string& reason);
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, size_t length, uint8_t* out) override;
    const uint8_t* View(uint64_t offset, size_t length) override;
    // Maps the whole file, for a caller that visits every record (the
    // listing): no read per record and no copy. False when it could not;
    // single reads then go on as before. Should the file shrink while it
    // is mapped, the process ends with a message and kUnreadable's code.
    bool LoadAll();

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    const uint8_t* map_ = nullptr;
};

// One sketch record: its place in the file and in the record list.
struct SketchRecord {
    size_t entry;     // 1-based position in the record list, deleted ones included
    uint64_t offset;
    uint64_t length;
    uint8_t attributes;  // bits 0-3 the category, 0x10 private
    // The file ends before the record does (a backup cut off): offset and
    // length are what is left of it inside the file, maybe nothing.
    bool cut = false;
};

struct Database {
    const KindInfo* format = nullptr;
    std::vector<SketchRecord> sketches;  // deleted records left out
    size_t deletedRecords = 0;
    // Where the first record's data begins (the file's size when there is
    // none): what lies between the record list and here is the app info.
    uint64_t recordsStart = 0;
};

constexpr size_t kHeaderSize = 78;
constexpr size_t kEntrySize = 8;
constexpr uint8_t kDeletedAttribute = 0x80;
constexpr uint16_t kResourceDatabase = 0x0001;

// Reads the header and record list. False with a reason (no database
// text in it) when the file is no sketch database that can be read: one
// shorter than the header, of another kind, or whose record list points
// into the header or goes backwards. A file cut off keeps every record of
// its list (those of a cut list whose entries are whole), marked cut.
bool ReadDatabase(ByteSource& source, Database& db, std::string& reason);

}  // namespace bugbmp
