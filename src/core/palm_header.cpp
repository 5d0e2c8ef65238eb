// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/palm_header.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sk::palm {
namespace {

constexpr std::size_t kNameField = 32;
constexpr std::size_t kTypeAt = 60, kCreatorAt = 64;

// Reads up to size bytes from the start; the count read, or -1 with errno.
ssize_t ReadStart(int fd, unsigned char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

bool Gone(int error) { return error == ENOENT || error == ENOTDIR; }

// The open file once more (it may have been swapped since the stat), then
// its header.
void LookInside(int fd, FileLook& look) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        look.verdict = Verdict::Unreadable;
        look.error = errno;
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        look.verdict = Verdict::NotAFile;
        return;
    }
    look.size = static_cast<std::uint64_t>(st.st_size);
    if (look.size > kMaxDatabaseBytes) {
        look.verdict = Verdict::TooLarge;
        return;
    }
    unsigned char header[kHeaderSize];
    const ssize_t got = ReadStart(fd, header, sizeof header);
    if (got < 0) {
        look.verdict = Verdict::Unreadable;
        look.error = errno;
        return;
    }
    if (static_cast<std::size_t>(got) < kHeaderSize) {
        look.verdict = Verdict::TooShort;
        return;
    }
    look.kind = KindOfHeader(header, kHeaderSize);
    look.verdict = look.kind == Kind::None ? Verdict::OtherType : Verdict::Database;
}

}  // namespace

Kind KindOfHeader(const unsigned char* header, std::size_t size) {
    if (header == nullptr || size < kHeaderSize) return Kind::None;
    const char* field = reinterpret_cast<const char*>(header);
    // The name need not end in a NUL inside its field.
    const std::string name(field, ::strnlen(field, kNameField));
    if (std::memcmp(header + kTypeAt, "Data", 4) != 0) return Kind::None;
    const bugbmp::KindInfo* row = bugbmp::FindKind(name);
    if (row == nullptr || std::memcmp(header + kCreatorAt, row->creator, 4) != 0) return Kind::None;
    return row->kind;
}

const char* DatabaseName(Kind kind) {
    const bugbmp::KindInfo* row = bugbmp::InfoOf(kind);
    return row ? row->dbName : "";
}

const char* FileNameOf(Kind kind) {
    const bugbmp::KindInfo* row = bugbmp::InfoOf(kind);
    return row ? row->fileName : "";
}

bool IsKindFileName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const bugbmp::KindInfo& row : bugbmp::kKinds)
        if (lower == row.fileName) return true;
    return false;
}

FileLook LookAtFile(const std::string& path) {
    FileLook look;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        look.verdict = Gone(errno) ? Verdict::Missing : Verdict::Unreadable;
        look.error = errno;
        return look;
    }
    // Only a regular file is ever opened: a FIFO's open would wait for a
    // writer, a device's could do anything.
    if (!S_ISREG(st.st_mode)) {
        look.verdict = Verdict::NotAFile;
        return look;
    }
    look.size = static_cast<std::uint64_t>(st.st_size);
    if (look.size > kMaxDatabaseBytes) {
        look.verdict = Verdict::TooLarge;
        return look;
    }

    // Non-blocking all the same: the path may name something else by now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        look.verdict = Gone(errno) ? Verdict::Missing : Verdict::Unreadable;
        look.error = errno;
        return look;
    }
    LookInside(fd, look);
    ::close(fd);
    return look;
}

}  // namespace sk::palm
