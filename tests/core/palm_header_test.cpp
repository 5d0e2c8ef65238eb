// SPDX-License-Identifier: GPL-3.0-or-later
// A database is known by its header: the kind from the database name, the
// type and the creator; a file is looked at without blocking and without
// reading more than the header.
#include "core/palm_header.h"
#include "bugbmp/palm_database.h"
#include "bugbmp/sketch.h"
#include "pdbwriter/pdb_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using sk::palm::FileLook;
using bugbmp::Kind;
using sk::palm::Verdict;

namespace {

// A header as pdbwriter writes it, with name, type and creator set.
std::vector<uint8_t> Header(const std::string& name, const std::string& type,
                            const std::string& creator) {
    // The type is the four bytes at offset 60 and is overwritten afterwards, since MakePdb is
    // given only name and creator. The string must hold at least four characters.
    auto bytes = fixtures::MakePdb(name, creator, {});
    for (size_t i = 0; i < 4; ++i) bytes[60 + i] = static_cast<uint8_t>(type[i]);
    return bytes;
}

// One header and the kind it must be taken for. The name also becomes the test's name, so it may
// hold only letters and digits and must be unique.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> bytes;
    Kind kind;
};
// Without this a failing case would be printed as a dump of its bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Replaces the whole 32-byte name field, so bytes after a NUL, or a field with no NUL at all, can
// be set exactly. A shorter field is filled up with zeros, and what goes beyond 32 is dropped.
std::vector<uint8_t> WithNameField(std::vector<uint8_t> bytes, const std::string& field) {
    for (size_t i = 0; i < 32; ++i) bytes[i] = i < field.size() ? static_cast<uint8_t>(field[i]) : 0;
    return bytes;
}

// Works on its own copy. A size beyond the present one would add zero bytes instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// One table: a database that Skribbon takes by its header, the converter
// reads as the same kind, with sketches of the table's size.
TEST(Kinds, TheViewerAndTheConverterTakeEveryDatabaseAlike) {
    // The row is bound by reference because db.format is compared with its address further down; a
    // copy would never be equal.
    for (const bugbmp::KindInfo& row : bugbmp::kKinds) {
        SCOPED_TRACE(row.dbName);
        auto sketches = fixtures::PatternSketches(1, row.width);
        const auto bytes = fixtures::MakeDatabase(row.dbName, sketches);
        // First the viewer's judgement from the header alone, then the converter's from reading
        // the same bytes.
        EXPECT_EQ(sk::palm::KindOfHeader(bytes.data(), bytes.size()), row.kind);
        bugbmp::MemorySource source(bytes);
        bugbmp::Database db;
        std::string reason;
        ASSERT_TRUE(bugbmp::ReadDatabase(source, db, reason)) << reason;
        EXPECT_EQ(db.format, &row);
        bugbmp::Sketch sketch;
        // These are ASSERTs because the checks after them use what ReadDatabase and ReadSketch
        // filled in.
        ASSERT_EQ(bugbmp::ReadSketch(source, db, 0, sketch, reason), bugbmp::SketchStatus::Ok) << reason;
        EXPECT_EQ(sketch.width, row.width);
        EXPECT_EQ(sketch.height, row.height);
        EXPECT_TRUE(sketch.bitmap == sketches[0].bitmap);
    }
}

class KindOfHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(KindOfHeaderTest, NamesTheKindOrNone) {
    const HeaderCase& c = GetParam();
    // In the Empty case the size is 0 and data() may be null, so the size has to be looked at
    // before the bytes.
    EXPECT_EQ(sk::palm::KindOfHeader(c.bytes.data(), c.bytes.size()), c.kind);
}

// Most refused cases change one thing in a good header: creator, type, a letter more or less in
// the name, its case, or the length. The junk after the NUL needs the explicit length 15, which is
// 11 letters, the NUL and 3 more, or the string would end at the NUL. "DiddleBugDB" with 21 more
// letters fills all 32 bytes and leaves no room for a NUL.
INSTANTIATE_TEST_SUITE_P(
    Headers, KindOfHeaderTest,
    ::testing::Values(
        HeaderCase{"DiddleBug", Header("DiddleBugDB", "Data", "DIDB"), Kind::DiddleBug},
        HeaderCase{"DiddleBugHR", Header("DiddleBugHRDB", "Data", "DIDB"), Kind::DiddleBugHR},
        HeaderCase{"Diddle", Header("DiddleDB", "Data", "DIDL"), Kind::Diddle},
        HeaderCase{"DiddleI", Header("DiddleIDB", "Data", "DIDL"), Kind::DiddleI},
        HeaderCase{"Doodle", Header("DoodleDB", "Data", "DIDL"), Kind::Doodle},
        // Bytes after the name's NUL are not part of it.
        HeaderCase{"JunkAfterTheNul", WithNameField(Header("DiddleBugDB", "Data", "DIDB"),
                                                    std::string("DiddleBugDB\0xyz", 15)),
                   Kind::DiddleBug},
        HeaderCase{"CreatorOfTheOtherProgram", Header("DiddleBugDB", "Data", "DIDL"), Kind::None},
        HeaderCase{"DiddleUnderDiddleBugsCreator", Header("DiddleDB", "Data", "DIDB"), Kind::None},
        HeaderCase{"ApplicationType", Header("DiddleBugDB", "appl", "DIDB"), Kind::None},
        HeaderCase{"LongerName", Header("DiddleBugDBX", "Data", "DIDB"), Kind::None},
        HeaderCase{"ShorterName", Header("DiddleBug", "Data", "DIDB"), Kind::None},
        HeaderCase{"NameInOtherCase", Header("diddlebugdb", "Data", "DIDB"), Kind::None},
        HeaderCase{"NameFieldWithoutNul",
                   WithNameField(Header("DiddleBugDB", "Data", "DIDB"),
                                 "DiddleBugDB" + std::string(21, 'x')),
                   Kind::None},
        HeaderCase{"OtherDatabase", Header("MemoDB", "DATA", "memo"), Kind::None},
        HeaderCase{"OneByteShort", Cut(Header("DiddleBugDB", "Data", "DIDB"), 77), Kind::None},
        HeaderCase{"Empty", {}, Kind::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PalmKinds, EachKindHasItsNameAndTheFileNameItGoesBy) {
    struct Row {
        Kind kind;
        const char* dbName;
        const char* fileName;
    };
    // Two kinds share the file name diddlebugdb.pdb, so a file name alone cannot tell them apart.
    // None gives empty strings, not null pointers.
    for (const Row& r : {Row{Kind::DiddleBug, "DiddleBugDB", "diddlebugdb.pdb"},
                         Row{Kind::DiddleBugHR, "DiddleBugHRDB", "diddlebugdb.pdb"},
                         Row{Kind::Diddle, "DiddleDB", "diddledb.pdb"},
                         Row{Kind::DiddleI, "DiddleIDB", "diddleidb.pdb"},
                         Row{Kind::Doodle, "DoodleDB", "doodledb.pdb"},
                         Row{Kind::None, "", ""}}) {
        EXPECT_STREQ(sk::palm::DatabaseName(r.kind), r.dbName);
        EXPECT_STREQ(sk::palm::FileNameOf(r.kind), r.fileName);
    }
    // The case of letters does not matter, but the whole name must match: neither a prefix, a
    // suffix nor a missing extension is accepted. The database name of the HR kind is no file
    // name.
    for (const char* name : {"diddlebugdb.pdb", "DiddleBugDB.pdb", "DIDDLEDB.PDB", "diddleidb.pdb",
                             "doodledb.pdb"})
        EXPECT_TRUE(sk::palm::IsKindFileName(name)) << name;
    for (const char* name : {"", "diddlebughrdb.pdb", "diddlebugdb.pdb.bak", "my diddledb.pdb",
                             "diddlebugdb"})
        EXPECT_FALSE(sk::palm::IsKindFileName(name)) << name;
}

// A file at the path, as a case makes it.
struct FileCase {
    const char* name;
    // A function and not a path, because the cases are built before a test runs and its temporary
    // folder does not exist yet.
    std::function<std::string(const cmdtest::TempDir&)> make;  // returns the path
    Verdict verdict;
    Kind kind;
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Copies by range, so NUL bytes inside a database do not end the string.
std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string Write(const cmdtest::TempDir& dir, const std::string& name, const std::string& bytes) {
    cmdtest::WriteFile(dir / name, bytes);
    return dir / name;
}

// A sparse file of `size` bytes that starts with `start`.
std::string Sparse(const cmdtest::TempDir& dir, const std::string& start, uint64_t size) {
    const std::string path = Write(dir, "big.pdb", start);
    // Growing a file with truncate leaves a hole that reads as zeros and takes up almost no disk
    // space. This is an EXPECT because an ASSERT may only stand in a function that returns void.
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
    return path;
}

std::string DiddleBugFile() { return Bytes(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2))); }

class LookAtFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(LookAtFileTest, SaysWhatTheFileIs) {
    const FileCase& c = GetParam();
    // Declared before the file is made and kept to the end of the test, so the file is still there
    // when it is looked at.
    cmdtest::TempDir dir;
    const std::string path = c.make(dir);
    const FileLook look = sk::palm::LookAtFile(path);
    EXPECT_EQ(look.verdict, c.verdict);
    EXPECT_EQ(look.kind, c.kind);
}

// The first group is accepted by its content, whatever the file is called. The others must give
// the verdict listed and Kind::None, even under a database's usual name.
INSTANTIATE_TEST_SUITE_P(
    Files, LookAtFileTest,
    ::testing::Values(
        FileCase{"RenamedDiddleBug",
                 [](const auto& d) { return Write(d, "my backup.pdb", DiddleBugFile()); },
                 Verdict::Database, Kind::DiddleBug},
        FileCase{"DiddleUnderAnyName",
                 [](const auto& d) {
                     const auto bytes = fixtures::MakeDiddleDB(fixtures::PatternSketches(1));
                     return Write(d, "sketches.bin", Bytes(bytes));
                 },
                 Verdict::Database, Kind::Diddle},
        FileCase{"DoodleUnderDiddleBugsName",
                 [](const auto& d) {
                     // The file name speaks for DiddleBug and the header for Doodle; the header
                     // decides.
                     return Write(d, "diddlebugdb.pdb",
                                  Bytes(fixtures::MakeDiddleDB(fixtures::PatternSketches(1), "DoodleDB")));
                 },
                 Verdict::Database, Kind::Doodle},
        FileCase{"LinkToADatabase",
                 [](const auto& d) {
                     // A link is followed to its target, so it is judged by the database it leads
                     // to.
                     const std::string target = Write(d, "real.pdb", DiddleBugFile());
                     EXPECT_EQ(::symlink(target.c_str(), (d / "diddlebugdb.pdb").c_str()), 0);
                     return d / "diddlebugdb.pdb";
                 },
                 Verdict::Database, Kind::DiddleBug},
        FileCase{"JustTheHeader",
                 [](const auto& d) { return Write(d, "h.pdb", DiddleBugFile().substr(0, 78)); },
                 Verdict::Database, Kind::DiddleBug},
        FileCase{"AtTheLimit",
                 [](const auto& d) { return Sparse(d, DiddleBugFile(), sk::palm::kMaxDatabaseBytes); },
                 Verdict::Database, Kind::DiddleBug},
        FileCase{"Missing", [](const auto& d) { return d / "gone/diddlebugdb.pdb"; },
                 Verdict::Missing, Kind::None},
        FileCase{"UnderAFile",
                 [](const auto& d) { return Write(d, "plain", "x") + "/diddlebugdb.pdb"; },
                 Verdict::Missing, Kind::None},
        FileCase{"DanglingLink",
                 [](const auto& d) {
                     // The link itself exists, but following it leads nowhere, which counts as
                     // missing.
                     EXPECT_EQ(::symlink((d / "nowhere").c_str(), (d / "diddlebugdb.pdb").c_str()), 0);
                     return d / "diddlebugdb.pdb";
                 },
                 Verdict::Missing, Kind::None},
        FileCase{"Folder",
                 [](const auto& d) {
                     std::filesystem::create_directories(d / "diddlebugdb.pdb");
                     return d / "diddlebugdb.pdb";
                 },
                 Verdict::NotAFile, Kind::None},
        // A FIFO with no writer: an open for reading would wait for ever.
        FileCase{"Fifo",
                 [](const auto& d) {
                     EXPECT_EQ(::mkfifo((d / "diddlebugdb.pdb").c_str(), 0600), 0);
                     return d / "diddlebugdb.pdb";
                 },
                 Verdict::NotAFile, Kind::None},
        FileCase{"LinkToAFifo",
                 [](const auto& d) {
                     // Here the link has to be followed before the type of the file is judged; a
                     // check of the link alone would not see the FIFO.
                     EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
                     EXPECT_EQ(::symlink((d / "fifo").c_str(), (d / "diddledb.pdb").c_str()), 0);
                     return d / "diddledb.pdb";
                 },
                 Verdict::NotAFile, Kind::None},
        FileCase{"Device", [](const auto&) { return std::string("/dev/zero"); }, Verdict::NotAFile,
                 Kind::None},
        FileCase{"Socket",
                 [](const auto& d) {
                     // The name is a single letter because a socket address has room for only a
                     // short path.
                     const std::string path = d / "s";
                     const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                     sockaddr_un addr{};
                     addr.sun_family = AF_UNIX;
                     // copy writes no terminating NUL. The structure starts zeroed and its last
                     // byte is left out, so the path is terminated even if it is cut.
                     path.copy(addr.sun_path, sizeof addr.sun_path - 1);
                     // bind creates the socket's file, and that file stays when the descriptor is
                     // closed.
                     EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                     ::close(fd);
                     return path;
                 },
                 Verdict::NotAFile, Kind::None},
        FileCase{"Empty", [](const auto& d) { return Write(d, "diddlebugdb.pdb", ""); },
                 Verdict::TooShort, Kind::None},
        FileCase{"TruncatedHeader",
                 [](const auto& d) { return Write(d, "diddlebugdb.pdb", DiddleBugFile().substr(0, 77)); },
                 Verdict::TooShort, Kind::None},
        FileCase{"RandomBytesUnderADatabasesName",
                 [](const auto& d) {
                     // The bytes come from a fixed seed, so every run sees the same file: the
                     // first value of r, shifted down by 16 and cut to a byte, is 0xDC. With 5000
                     // bytes the file is long enough for a header, so the verdict is OtherType and
                     // not TooShort.
                     std::string bytes(5000, '\0');
                     uint32_t r = 12345;
                     for (char& b : bytes) b = static_cast<char>((r = r * 1103515245u + 12345u) >> 16);
                     return Write(d, "diddlebugdb.pdb", bytes);
                 },
                 Verdict::OtherType, Kind::None},
        FileCase{"OtherPalmDatabase",
                 [](const auto& d) {
                     // A complete header of another program: well formed, but its name, type and
                     // creator match no kind.
                     return Write(d, "diddledb.pdb", Bytes(Header("MemoDB", "DATA", "memo")));
                 },
                 Verdict::OtherType, Kind::None},
        // Refused by its size alone: what it holds is never read.
        FileCase{"OneByteOverTheLimit",
                 [](const auto& d) { return Sparse(d, DiddleBugFile(), sk::palm::kMaxDatabaseBytes + 1); },
                 Verdict::TooLarge, Kind::None},
        FileCase{"FourGiB", [](const auto& d) { return Sparse(d, "", 4ull << 30); },
                 Verdict::TooLarge, Kind::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LookAtFile, TellsTheSizeOfATooLargeFile) {
    cmdtest::TempDir dir;
    // 4 GiB is 4294967296, one more than 32 bits can hold. A size cut to 32 bits would come out as
    // 0 and look like an empty file.
    const FileLook look = sk::palm::LookAtFile(Sparse(dir, "", 4ull << 30));
    EXPECT_EQ(look.verdict, Verdict::TooLarge);
    EXPECT_EQ(look.size, 4ull << 30);
}

// A read error is told with its errno. /proc/self/mem is a regular file
// whose start (address 0) can never be read.
TEST(LookAtFile, ReadErrorIsUnreadableWithItsReason) {
    struct stat st {};
    // Where this file is missing or is not a regular one, the case cannot be set up, so the test
    // is skipped and does not fail.
    if (::stat("/proc/self/mem", &st) != 0 || !S_ISREG(st.st_mode))
        GTEST_SKIP() << "no /proc/self/mem here";
    // Nothing was told about the size or the type here that would stop the look earlier, so the
    // verdict comes from the failed read itself.
    const FileLook look = sk::palm::LookAtFile("/proc/self/mem");
    EXPECT_EQ(look.verdict, Verdict::Unreadable);
    EXPECT_EQ(look.error, EIO);
}

// Permission bits do not stop root: as root the look is taken as another
// user (the saved user id brings root back).
TEST(LookAtFile, NoReadRightIsUnreadableWithItsReason) {
    cmdtest::TempDir dir;
    // Another user must be able to pass through the folder. Otherwise the look made as that user
    // would be stopped at the folder and not at the file.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string path = Write(dir, "diddlebugdb.pdb", DiddleBugFile());
    // Mode 0200 leaves the owner the right to write but not to read, so the test also works when
    // it is not run as root.
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only the effective user changes, and only after the file is written and its mode set,
        // since the other user might not be allowed to do either.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    const FileLook look = sk::palm::LookAtFile(path);
    if (root) {
        // Root comes back before the results are checked, so that a failed check does not leave
        // the rest of the test program running as the other user.
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(look.verdict, Verdict::Unreadable);
    EXPECT_EQ(look.error, EACCES);
    // Asking for a file's size needs no right to read it, so the size is filled in even though the
    // verdict is Unreadable.
    EXPECT_EQ(look.size, DiddleBugFile().size()) << "found, and its size known";
}

}  // namespace
