// SPDX-License-Identifier: GPL-3.0-or-later
// The five kinds of sketch database, in one table that the converter and
// Skribbon both read: the name in the database header, the creator, the
// file name the Palm Desktop backs it up as, and the size and coding of a
// sketch. Standard library only, and header only: the program, the
// converter and the thumbnailer include it alike.
#pragma once
#include <string_view>

namespace bugbmp {

// None is no sketch database at all; the table has a row for every other.
enum class Kind { None, DiddleBug, DiddleBugHR, Diddle, DiddleI, Doodle };

struct KindInfo {
    Kind kind;
    const char* dbName;    // the name in the header, bytes 0-31
    const char* creator;   // the creator in the header, bytes 64-67
    const char* fileName;  // the backup's file name (the DiddleBug kinds share one)
    int width;             // of a sketch, in pixels
    int height;
    bool compressed;       // run-coded DiddleBug records
    bool named;            // a record holds the sketch's name
    const char* description;  // what Skribbon calls the kind
};

inline constexpr KindInfo kKinds[] = {
    {Kind::DiddleBug, "DiddleBugDB", "DIDB", "diddlebugdb.pdb", 160, 160, true, true,
     "DiddleBug sketches"},
    {Kind::DiddleBugHR, "DiddleBugHRDB", "DIDB", "diddlebugdb.pdb", 320, 320, true, true,
     "DiddleBug sketches, high resolution"},
    {Kind::Diddle, "DiddleDB", "DIDL", "diddledb.pdb", 160, 160, false, false,
     "Diddle, scratch buffer"},
    {Kind::DiddleI, "DiddleIDB", "DIDL", "diddleidb.pdb", 160, 160, false, true,
     "Diddle, saved sketches"},
    {Kind::Doodle, "DoodleDB", "DIDL", "doodledb.pdb", 160, 160, false, false,
     "Diddle, scratch buffer (older versions)"},
};

// The row of a database name, or nullptr for any other name.
constexpr const KindInfo* FindKind(std::string_view dbName) {
    for (const KindInfo& row : kKinds)
        if (dbName == row.dbName) return &row;
    return nullptr;
}

// The row of a kind, or nullptr for None.
constexpr const KindInfo* InfoOf(Kind kind) {
    for (const KindInfo& row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace bugbmp
