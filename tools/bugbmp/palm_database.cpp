// SPDX-License-Identifier: GPL-3.0-or-later
#include "palm_database.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bugbmp {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t U32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// A mapped file that shrank under us: a message instead of a crash.
extern "C" void DatabaseShrank(int) {
    static const char kText[] = "bugbmp: the database changed while it was being read\n";
    [[maybe_unused]] const ssize_t w = ::write(STDERR_FILENO, kText, sizeof kText - 1);
    ::_exit(2);
}

}  // namespace

bool MemorySource::Read(uint64_t offset, size_t length, uint8_t* out) {
    if (offset > size_ || length > size_ - offset) return false;
    if (length > 0) std::memcpy(out, data_ + offset, length);
    return true;
}

const uint8_t* MemorySource::View(uint64_t offset, size_t length) {
    if (offset > size_ || length > size_ - offset) return nullptr;
    return data_ + offset;
}

FileSource::~FileSource() {
    if (map_ != nullptr) ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(size_));
    if (fd_ >= 0) ::close(fd_);
}

bool FileSource::Open(const std::string& path, std::string& reason) {
    // O_NONBLOCK so that a FIFO given as the database cannot block the open.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        reason = std::string("cannot open the database (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        reason = std::string("cannot read the database (") + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "the database is a folder, not a file"
                                     : "the database is not a regular file";
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool FileSource::Read(uint64_t offset, size_t length, uint8_t* out) {
    if (offset > size_ || length > size_ - offset) return false;
    if (map_ != nullptr) {
        if (length > 0) std::memcpy(out, map_ + offset, length);
        return true;
    }
    while (length > 0) {
        const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // an error, or the file shrank meanwhile
        out += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<size_t>(got);
    }
    return true;
}

const uint8_t* FileSource::View(uint64_t offset, size_t length) {
    if (map_ == nullptr || offset > size_ || length > size_ - offset) return nullptr;
    return map_ + offset;
}

bool FileSource::LoadAll() {
    if (map_ != nullptr) return true;
    if (fd_ < 0 || size_ == 0 || size_ > SIZE_MAX) return false;
    // Mapped, not read: a copy into fresh memory costs more than the
    // whole listing (every page of it faulted in and cleared). Pages come in
    // as the records touch them: filling the map at once (MAP_POPULATE)
    // was slower, for small files too, and a file that claims gigabytes
    // (its last record runs to the end) is never read whole.
    void* p = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (p == MAP_FAILED) return false;
    ::signal(SIGBUS, DatabaseShrank);
    map_ = static_cast<const uint8_t*>(p);
    return true;
}

bool ReadDatabase(ByteSource& source, Database& db, std::string& reason) {
    db = Database{};
    const uint64_t size = source.Size();
    uint8_t header[kHeaderSize];
    if (size < kHeaderSize || !source.Read(0, kHeaderSize, header)) {
        reason = "the file is too short to be a Palm database";
        return false;
    }
    // The name field need not hold a NUL; it is at most 32 bytes.
    const char* nameField = reinterpret_cast<const char*>(header);
    const std::string dbName(nameField, strnlen(nameField, 32));
    db.format = FindKind(dbName);
    if (db.format == nullptr) {
        reason = "not a Diddle or DiddleBug database (the database name is not DiddleBugDB, "
                 "DiddleBugHRDB, DiddleDB, DoodleDB or DiddleIDB)";
        return false;
    }
    if (U16(header + 32) & kResourceDatabase) {
        reason = "the file is a resource database, not a sketch database";
        return false;
    }

    const size_t count = U16(header + 76);
    const uint64_t listEnd = kHeaderSize + kEntrySize * static_cast<uint64_t>(count);
    // A backup cut off inside its record list still has the entries that
    // are whole; the records of those cut away are lost with them.
    const size_t whole = static_cast<size_t>(std::min<uint64_t>(count, (size - kHeaderSize) / kEntrySize));
    std::vector<uint8_t> list(kEntrySize * whole);
    if (!list.empty() && !source.Read(kHeaderSize, list.size(), list.data())) {
        reason = "cannot read the record list of the database";
        return false;
    }

    std::vector<uint64_t> offsets(whole);
    for (size_t i = 0; i < whole; ++i) {
        const uint64_t offset = U32(&list[kEntrySize * i]);
        // The record's name only for a message: it is not built for every record.
        auto which = [&] { return "record " + std::to_string(i + 1) + " of " + std::to_string(count); };
        if (offset < listEnd) {
            reason = "the database is damaged: " + which() + " starts inside the header";
            return false;
        }
        if (i > 0 && offset < offsets[i - 1]) {
            reason = "the database is damaged: " + which() + " starts before record " + std::to_string(i);
            return false;
        }
        offsets[i] = offset;
    }

    db.sketches.reserve(whole);
    db.recordsStart = whole > 0 ? std::min(offsets[0], size) : size;
    for (size_t i = 0; i < whole; ++i) {
        const uint8_t attributes = list[kEntrySize * i + 4];
        if (attributes & kDeletedAttribute) {
            ++db.deletedRecords;
            continue;
        }
        // Past a cut the record keeps its number and gets what is left of
        // its bytes: what it needs decides whether its sketch is whole.
        const uint64_t end = i + 1 < count ? (i + 1 < whole ? offsets[i + 1] : UINT64_MAX) : size;
        const uint64_t start = std::min(offsets[i], size);
        db.sketches.push_back({i + 1, start, std::min(end, size) - start, attributes, offsets[i] > size || end > size});
    }
    return true;
}

}  // namespace bugbmp
