// SPDX-License-Identifier: GPL-3.0-or-later
// What a file is by its content: the Palm database header names the kind
// of a sketch database (the converter's table of kinds), whatever the file
// is called. Standard library and POSIX only: the program and the
// thumbnailer share the look and the size limit.
#pragma once
#include "bugbmp/kinds.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sk::palm {

using bugbmp::Kind;

// Name, attributes, dates, offsets, type, creator, seed, next list, count.
inline constexpr std::size_t kHeaderSize = 78;

// No Palm database comes near this (a handheld's whole memory was far
// less); a larger file is refused before anything reads or copies it.
inline constexpr std::uint64_t kMaxDatabaseBytes = 256ull * 1024 * 1024;

// The kind a header names: the database name in bytes 0-31 (NUL-padded),
// with type "Data" and the kind's creator at bytes 60-67 ("DIDB" for the
// DiddleBug kinds, "DIDL" for the Diddle ones). None for anything else,
// also for fewer than kHeaderSize bytes.
Kind KindOfHeader(const unsigned char* header, std::size_t size);

// The database name of a kind ("DiddleBugDB", ...); "" for None.
const char* DatabaseName(Kind kind);

// The file name a database of the kind goes by ("diddlebugdb.pdb" for
// both DiddleBug kinds, "diddledb.pdb", "diddleidb.pdb", "doodledb.pdb");
// "" for None.
const char* FileNameOf(Kind kind);

// Whether name is the file name of a kind, in any letter case.
bool IsKindFileName(const std::string& name);

// What a look at a file found, before anything else opens it.
enum class Verdict {
    Database,    // a sketch database of `kind`
    Missing,     // nothing at the path (also a dangling link)
    NotAFile,    // a folder, FIFO, socket or device: never opened
    Unreadable,  // `error` says why (permission, I/O)
    TooLarge,    // over kMaxDatabaseBytes; `size` says by how much
    TooShort,    // fewer bytes than a header
    OtherType,   // a header of anything but a sketch database
};

struct FileLook {
    Verdict verdict = Verdict::Missing;
    Kind kind = Kind::None;
    std::uint64_t size = 0;  // bytes, once the file was found
    int error = 0;           // errno for Unreadable
};

// Looks at the file at path: stat first, so a FIFO or a device is never
// opened (nothing blocks), then the size, then the header alone.
FileLook LookAtFile(const std::string& path);

}  // namespace sk::palm
