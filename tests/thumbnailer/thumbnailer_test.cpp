// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnailer as a file manager runs it: the installed entry's Exec
// line expanded (%s, %i, %o), the program found on PATH, no display, and
// a look at every folder it could have written to.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/palm_header.h"
#include "pdbwriter/pdb_writer.h"

namespace {

namespace fs = std::filesystem;
using fixtures::Sketch;

// Installed by the ctest fixture Thumbnailer.Install.
const fs::path kPrefix = SK_THUMBNAILER_PREFIX;

// Reads the file as raw bytes up to its end. A file that cannot be opened gives "", the same as an
// empty one, so a caller that must tell them apart has to check for the file itself.
std::string Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The keys of the entry's one group, and the group's name.
struct Entry {
    std::string group;
    std::map<std::string, std::string> keys;
};

// Goes through the entry line by line, skipping blank lines and comments. A later group header
// replaces the name kept, the keys of all groups share the one map, and a key given twice keeps
// its last value.
Entry ReadEntry(const fs::path& path) {
    Entry entry;
    std::istringstream in(Slurp(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The line is not empty here, since the test above has skipped those, so front and back
        // have a character to read.
        if (line.front() == '[' && line.back() == ']') {
            entry.group = line;
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            // Split at the first '=', so a value may hold more of them: "Exec=prog --size=%s"
            // gives the key "Exec" and the value "prog --size=%s".
            entry.keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return entry;
}

// What a file manager does with Exec: split at blanks, then put the size,
// the input path and the output path in place of %s, %i and %o, each path
// one argument whatever it holds.
std::vector<std::string> ExpandExec(const std::string& exec, int size, const std::string& input,
                                    const std::string& output) {
    // The split comes before the replacement, so blanks in a path cannot break an argument in two.
    // "prog -s %s %i %o" with size 128 gives five arguments, the third "128" and the last two the
    // whole paths.
    std::vector<std::string> argv;
    std::istringstream words(exec);
    for (std::string word; words >> word;) {
        std::string arg;
        for (size_t i = 0; i < word.size(); ++i) {
            // A '%' at the very end of a word has no code after it and is copied as it stands.
            if (word[i] != '%' || i + 1 == word.size()) {
                arg += word[i];
                continue;
            }
            // The increment steps over the code letter, so the loop goes on behind it. An unknown
            // code fails the test but leaves the rest of the line to be expanded.
            switch (word[++i]) {
            case 's': arg += std::to_string(size); break;
            case 'i': arg += input; break;
            case 'o': arg += output; break;
            case 'u': arg += "file://" + input; break;
            case '%': arg += '%'; break;
            default: ADD_FAILURE() << "unknown field code %" << word[i] << " in " << exec;
            }
        }
        argv.push_back(arg);
    }
    return argv;
}

struct Result {
    // Stays -1 when the program could not be forked or waited for, a value no exit status or
    // signal can give.
    int code = -1;  // exit code, or 128 + signal
    std::string out;
    std::string err;
};

// Runs argv in folder dir with only the given environment (PATH searched
// for argv[0]); no display of any kind.
Result RunIn(const std::vector<std::string>& args, const fs::path& dir,
             const std::vector<std::string>& environment, const fs::path& captureDir) {
    // Starts the program in a child process with its output sent to two files in captureDir, waits
    // for it, then reads the files and removes them. A failure to start within the child shows as
    // exit code 126 or 127, not as a test failure here.
    const std::string outPath = captureDir / "stdout", errPath = captureDir / "stderr";
    std::vector<char*> argv;
    // The pointers lead into args, which outlives the call to exec. The cast is needed because
    // exec takes pointers to non-const characters, though it does not change them.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env = environment;
    // A sanitizer's finding must not pass for an exit code of the program.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    std::vector<char*> envp;
    // Taken only once env is complete: a push_back after this could move the strings and leave the
    // pointers dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path;
    // The program is searched for on the PATH given to it, not on that of the test. Without a PATH
    // in the environment the search path is empty.
    for (const auto& e : environment)
        if (e.rfind("PATH=", 0) == 0) path = e.substr(5);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The capture files are opened before chdir, so a relative captureDir still means the
        // test's own folder and not the child's.
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit leaves at once, without running the exit handlers or flushing the buffers the
        // child has copied from the test process.
        if (out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setenv("PATH", path.c_str(), 1);  // execvpe searches the caller's PATH
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    Result r;
    int status = 0;
    // With a failed fork the wait is not tried, since a pid of -1 would make waitpid wait for any
    // child.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "could not run " << args.front();
        return r;
    }
    // A death by signal is put above 128 in the way shells do: signal 11 gives 139.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    // The files must be gone before returning, as Thumbnail expects the capture folder to be empty
    // after a run.
    fs::remove(outPath);
    fs::remove(errPath);
    return r;
}

// The names of files and folders at every depth, relative to dir. They are sorted because the
// order of a directory iterator is unspecified and the results are compared as whole lists.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// One bit per pixel, the leftmost in the highest bit, a set bit meaning black; the width must be a
// multiple of 8. At width 160 a row takes 20 bytes, so x 10, y 2 is in byte 2 * 20 + 1 = 41 under
// the mask 0x80 >> 2 = 0x20.
bool Black(const std::vector<uint8_t>& bitmap, int width, int x, int y) {
    return bitmap[static_cast<size_t>(y) * (width / 8) + x / 8] & (0x80 >> (x % 8));
}

// Pixels of the picture that disagree with the sketch. Whole-pixel
// sampling takes each pixel from one sketch pixel of the span it covers:
// black or white, never a blend, and where that span is of one colour the
// picture must have it.
int Disagreements(const QImage& picture, const std::vector<uint8_t>& bitmap, int side,
                  int* checked = nullptr) {
    // The two counts differ in what they take in: wrong holds blends and pixels of the wrong
    // colour, seen the pixels whose span was of one colour. A picture without pixels gives 0 for
    // both, so 0 wrong alone does not show that there was a picture.
    int wrong = 0, seen = 0;
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The first and last sketch column that picture column x covers, both included. From
            // 160 to 128, column 0 covers 0 to 1 (159 / 128 = 1) and column 4 covers 5 to 6 (640 /
            // 128 = 5, 799 / 128 = 6). The rows go the same way.
            const int x0 = x * side / w, x1 = std::max(x0, ((x + 1) * side - 1) / w);
            const int y0 = y * side / h, y1 = std::max(y0, ((y + 1) * side - 1) / h);
            const QRgb pixel = picture.pixel(x, y);
            // A grey or coloured pixel is wrong whatever lies under it, and is not counted as
            // seen.
            if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) {
                ++wrong;
                continue;
            }
            const bool first = Black(bitmap, side, x0, y0);
            bool uniform = true;
            for (int sy = y0; sy <= y1 && uniform; ++sy)
                for (int sx = x0; sx <= x1 && uniform; ++sx)
                    uniform = Black(bitmap, side, sx, sy) == first;
            // Over a span of both colours either one is a right answer, so the pixel says nothing
            // and is left out of both counts.
            if (!uniform) continue;
            ++seen;
            if (pixel != (first ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) ++wrong;
        }
    }
    // The count lets a caller demand that enough pixels were really judged, since a picture of
    // mixed spans alone would have no disagreements.
    if (checked) *checked = seen;
    return wrong;
}

// A DiddleBug record whose runs end short of the bitmap: damaged.
std::vector<uint8_t> DamagedDiddleBugRecord(const Sketch& s) {
    // Builds a whole record first, then keeps 26 + 81 + 4 = 111 bytes of it. The value written at
    // offset 8 is 85, just what is left after the first 26 bytes, so it matches the shortened
    // record.
    auto rec = fixtures::MakeDiddleBugRecord(s);
    rec.resize(26 + 81 + 4);
    fixtures::PutU16(rec, 8, 81 + 4);
    return rec;
}

// The bitmap is the whole record, with nothing put before or after it. The name tells a reader of
// the case tables that this is meant.
std::vector<uint8_t> PlainRecord(const std::vector<uint8_t>& bitmap) { return bitmap; }

// The seed fixes both the title and the bitmap, so a test can build the same bitmap again from the
// seed and tell which sketch a picture shows.
Sketch Pattern(int seed, int side = 160) { return {"Sketch " + std::to_string(seed), fixtures::PatternBitmap(seed, side, side), "", false}; }

// Gives each test its own tree of folders and the installed entry. A test writes a database with
// Input, runs the entry's Exec line on it with Thumbnail, and looks at the result through Outputs
// and Picture.
class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the body of the test from running, so a missing install
        // is reported once and not as a row of failed checks.
        ASSERT_TRUE(fs::exists(kPrefix / "bin/skribbon-thumbnailer"))
            << "the thumbnailer is not installed in " << kPrefix
            << " (ctest installs it first: ctest --preset default -R Thumbnailer)";
        // The process id and the test's name keep tests that run at the same time apart, and the
        // blanks put a blank into every path below. The name of a test with a parameter holds a
        // '/', so root_ is then one folder inside another.
        root_ = fs::temp_directory_path() /
                ("thumbnailer test " + std::to_string(::getpid()) + " " +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder of this name may be left from an earlier process with the same id, and its
        // files would upset the listings.
        fs::remove_all(root_);
        for (const char* d : {"in put", "out put", "work", "home", "tmp", "capture"})
            fs::create_directories(root_ / d);
        entry_ = ReadEntry(kPrefix / "share/thumbnailers/skribbon.thumbnailer");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The default name has a blank in it, like the folder, so the input path tests that Exec is
    // split before the paths are put in.
    fs::path Input(const std::vector<uint8_t>& bytes, const std::string& name = "diddle bug.pdb") {
        const fs::path path = root_ / "in put" / name;
        EXPECT_TRUE(fixtures::WriteFile(path, bytes));
        return path;
    }

    // Runs the installed entry's Exec line, and checks that nothing was
    // written but the output.
    Result Thumbnail(const fs::path& input, int size, const std::string& outName = "thumb.png") {
        // Taken before the run, so the check at the end notices a file added to or removed from
        // the input folder. It compares names, not contents.
        const auto inputsBefore = Listing(root_ / "in put");
        // An absolute outName replaces the folder before it, as the path operator / does. That is
        // how a test can name /dev/null or the database itself as the output.
        const auto argv = ExpandExec(entry_.keys["Exec"], size, input, root_ / "out put" / outName);
        // Home, cache, configuration, runtime and temporary folders all lie inside root_, so a
        // file written to any of them turns up in the listings below. No DISPLAY or
        // WAYLAND_DISPLAY is passed on.
        const std::vector<std::string> env = {
            "PATH=" + (kPrefix / "bin").string() + ":/usr/bin:/bin",
            "HOME=" + (root_ / "home").string(),
            "TMPDIR=" + (root_ / "tmp").string(),
            "XDG_CACHE_HOME=" + (root_ / "home/.cache").string(),
            "XDG_CONFIG_HOME=" + (root_ / "home/.config").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "tmp").string(),
        };
        // These are checks that let the test go on, so the caller still gets the result and can
        // report its own findings.
        const Result r = RunIn(argv, root_ / "work", env, root_ / "capture");
        for (const char* d : {"work", "home", "tmp", "capture"})
            EXPECT_TRUE(Listing(root_ / d).empty()) << "the thumbnailer wrote into " << d;
        EXPECT_EQ(Listing(root_ / "in put"), inputsBefore);
        return r;
    }

    std::vector<std::string> Outputs() { return Listing(root_ / "out put"); }
    // The format is named, so a file that is not a PNG gives a null image even if Qt could read it
    // as something else. A missing file gives a null image too.
    QImage Picture(const std::string& name = "thumb.png") {
        return QImage(QString::fromStdString((root_ / "out put" / name).string()), "PNG");
    }

    fs::path root_;
    // Looked up with [], which adds an empty value for a key that is absent: a missing key then
    // shows as a failed comparison and not as an exception.
    Entry entry_;
};

TEST_F(Thumbnailer, InstalledEntryFollowsTheThumbnailerConvention) {
    EXPECT_EQ(entry_.group, "[Thumbnailer Entry]");
    EXPECT_EQ(entry_.keys["TryExec"], "skribbon-thumbnailer");
    EXPECT_EQ(entry_.keys["Exec"], "skribbon-thumbnailer -s %s %i %o");
    // The type the MIME package declares, so the thumbnailer serves the
    // files the desktop recognises as databases.
    std::smatch m;
    // The type is taken from the MIME package's source at run time, so changing it there without
    // changing the entry fails this test.
    const std::string mime = Slurp(fs::path(SK_SOURCE_DIR) / "packaging/skribbon-mime.xml");
    ASSERT_TRUE(std::regex_search(mime, m, std::regex("<mime-type type=\"([^\"]+)\"")));
    // MimeType is a list whose items end in ';', so the one type is expected with that mark after
    // it.
    EXPECT_EQ(entry_.keys["MimeType"], m[1].str() + ";");
    // TryExec is a bare name, looked for here in the installed bin folder, where it must be
    // executable and not merely present.
    EXPECT_EQ(::access((kPrefix / "bin" / entry_.keys["TryExec"]).c_str(), X_OK), 0);
}

struct GoodCase {
    const char* label;
    // A function and not the bytes, so a database is built when its case runs and not for every
    // case when the tests are registered.
    std::function<std::vector<uint8_t>()> database;
    int size;
    // Width and height expected of the picture, in pixels; sketchSide is the same for the bitmap
    // it was made from.
    int expectedSide;
    int sketchSide;
    int firstReadable;  // seed of the pattern the picture must show
    int otherSeed;      // a sketch it must not show
};

// Found by GoogleTest through the argument's type. Without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.label; }

class ThumbnailOfDatabase : public Thumbnailer, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(ThumbnailOfDatabase, ShowsTheFirstReadableSketchScaledToTheSize) {
    const GoodCase& c = GetParam();
    const Result r = Thumbnail(Input(c.database()), c.size);
    ASSERT_EQ(r.code, 0) << r.err;
    // A successful run must be silent, on both streams.
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(Outputs(), std::vector<std::string>{"thumb.png"});
    const QImage picture = Picture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), c.expectedSide);
    EXPECT_EQ(picture.height(), c.expectedSide);
    int checked = 0;
    EXPECT_EQ(Disagreements(picture, fixtures::PatternBitmap(c.firstReadable, c.sketchSide, c.sketchSide),
                            c.sketchSide, &checked), 0);
    // More than half the pixels must have been judged, at 128 by 128 more than 8192 of 16384, or
    // the match above would mean little.
    EXPECT_GT(checked, c.expectedSide * c.expectedSide / 2);
    // The counter-check: against another sketch's pattern the same comparison must find
    // differences, which shows that it can tell the two apart.
    EXPECT_GT(Disagreements(picture, fixtures::PatternBitmap(c.otherSeed, c.sketchSide, c.sketchSide),
                            c.sketchSide), 0);
}

// The numbers at the end of a row are size, expected side, sketch side, seed shown and seed not
// shown. So 128, 128, 160, 1, 2 asks for 128, expects 128 by 128 from a sketch of 160 by 160, and
// wants pattern 1 and not pattern 2.
INSTANTIATE_TEST_SUITE_P(
    Thumbnailer, ThumbnailOfDatabase,
    ::testing::Values(
        GoodCase{"DiddleBug", [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3)); },
                 128, 128, 160, 1, 2},
        GoodCase{"DiddleBugAtItsOwnSize",
                 [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3)); }, 160, 160, 160, 1, 2},
        GoodCase{"DiddleBugLarge", [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2)); },
                 256, 256, 160, 1, 2},
        GoodCase{"DamagedFirst",
                 [] {
                     // The damaged record must be passed over without failing the run. At 160 from
                     // 160 each picture pixel covers one sketch pixel, so all of them are judged.
                     return fixtures::MakePdb("DiddleBugDB", "DIDB",
                                              {DamagedDiddleBugRecord(Pattern(1)),
                                               fixtures::MakeDiddleBugRecord(Pattern(2)),
                                               fixtures::MakeDiddleBugRecord(Pattern(3))});
                 },
                 160, 160, 160, 2, 1},
        // A backup cut off in its third sketch, the first damaged: the
        // second is the first whole one.
        GoodCase{"CutOff",
                 [] {
                     // Kept in a variable because its length is needed for the cut below.
                     const auto third = fixtures::MakeDiddleBugRecord(Pattern(3));
                     auto bytes = fixtures::MakePdb("DiddleBugDB", "DIDB",
                                                    {DamagedDiddleBugRecord(Pattern(1)),
                                                     fixtures::MakeDiddleBugRecord(Pattern(2)), third});
                     // The third record is the last, so taking off half its length leaves the
                     // second whole. Seed 3 is the one that must not show.
                     bytes.resize(bytes.size() - third.size() / 2);
                     return bytes;
                 },
                 160, 160, 160, 2, 3},
        GoodCase{"DeletedThenDamaged",
                 [] {
                     // The list of flags marks the first record as deleted. With the second
                     // damaged, only the third is left to show, although the first would be
                     // readable.
                     return fixtures::MakePdb("DiddleBugDB", "DIDB",
                                              {fixtures::MakeDiddleBugRecord(Pattern(1)),
                                               DamagedDiddleBugRecord(Pattern(2)),
                                               fixtures::MakeDiddleBugRecord(Pattern(3))},
                                              {true, false, false});
                 },
                 128, 128, 160, 3, 1},
        GoodCase{"HighResolution",
                 [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2, 320), true); },
                 128, 128, 320, 1, 2},
        GoodCase{"HighResolutionHalved",
                 [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2, 320), true); },
                 160, 160, 320, 1, 2},
        GoodCase{"Diddle", [] { return fixtures::MakeDiddleDB(fixtures::PatternSketches(2)); }, 64, 64,
                 160, 1, 2},
        GoodCase{"DiddleI",
                 [] { return fixtures::MakeDiddleDB(fixtures::PatternSketches(2), "DiddleIDB"); }, 128,
                 128, 160, 1, 2},
        GoodCase{"DoodleShortFirstRecord",
                 [] {
                     // A bitmap of 160 by 160 takes 160 * 160 / 8 = 3200 bytes. At 3199 the record
                     // is one byte short and must be passed over for the second.
                     auto shortRecord = fixtures::PatternBitmap(1);
                     shortRecord.resize(3199);
                     return fixtures::MakePdb("DoodleDB", "DIDL",
                                              {shortRecord, PlainRecord(fixtures::PatternBitmap(2))});
                 },
                 128, 128, 160, 2, 1},
        GoodCase{"ThousandsOfSketches",
                 [] { return fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3000)); }, 128, 128, 160,
                 1, 2}),
    [](const auto& info) { return std::string(info.param.label); });

// A sparse database as large as the limit allows: a header and one record
// at its start, the record running on to the end of the file.
fs::path SparseDatabase(const fs::path& path, uint64_t size) {
    // resize_file fills the added length with zeros, on most file systems without taking up disk
    // blocks. The database has one record, so the added bytes count as part of it.
    EXPECT_TRUE(fixtures::WriteFile(path, fixtures::MakeDiddleBugDB({Pattern(4)})));
    fs::resize_file(path, size);
    return path;
}

TEST_F(Thumbnailer, DatabaseAtTheSizeLimitIsReadOnlyWhereItsSketchIs) {
    // Exactly the limit, which must still be accepted; the OverTheSizeLimit case below takes one
    // byte more and must be refused.
    const Result r = Thumbnail(SparseDatabase(root_ / "in put/at limit.pdb", sk::palm::kMaxDatabaseBytes), 160);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Disagreements(Picture(), fixtures::PatternBitmap(4), 160), 0);
}

struct BadCase {
    const char* label;
    // Gets the input folder and returns the path to run on. It need not create a file there: one
    // case returns a path where nothing is, another a folder.
    std::function<fs::path(const fs::path& inputs)> input;
    // In these cases 2 goes with an input not accepted as a database, and 3 with a database that
    // has no sketch to show.
    int code;
    // A part of the message, so the path and other details around it need not be spelt out.
    const char* says;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class RefusedDatabase : public Thumbnailer, public ::testing::WithParamInterface<BadCase> {};

// Whatever is wrong: one line naming the program, no output, no
// temporary file, and an older picture of that name left whole.
TEST_P(RefusedDatabase, OneLineAndNoOutput) {
    const BadCase& c = GetParam();
    // Made once and used for both runs, so a refusal must leave the input usable for the next.
    const fs::path input = c.input(root_ / "in put");
    // The first name does not exist before the run and must not exist after it; the second holds
    // "old" and must keep it.
    for (const std::string name : {"thumb.png", "kept.png"}) {
        if (name == "kept.png") {
            ASSERT_TRUE(fixtures::WriteFile(root_ / "out put" / name, {'o', 'l', 'd'}));
        }
        const Result r = Thumbnail(input, 128, name);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // rfind with position 0 looks at the start only, so this asks that the line begin with the
        // program's name.
        EXPECT_EQ(r.err.rfind("skribbon-thumbnailer: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The listing after both runs shows at once that thumb.png was never left behind and that no
    // temporary file stands beside kept.png.
    EXPECT_EQ(Outputs(), std::vector<std::string>{"kept.png"});
    EXPECT_EQ(Slurp(root_ / "out put/kept.png"), "old");
}

// Returns the path it wrote to, so a case can make its file and name it in one expression.
fs::path Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(fixtures::WriteFile(path, bytes));
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Thumbnailer, RefusedDatabase,
    ::testing::Values(
        BadCase{"AllDamaged",
                [](const fs::path& d) {
                    return Write(d / "damaged.pdb",
                                 fixtures::MakePdb("DiddleBugDB", "DIDB",
                                                   {DamagedDiddleBugRecord(Pattern(1)),
                                                    DamagedDiddleBugRecord(Pattern(2))}));
                },
                3, "no readable sketch"},
        BadCase{"OnlyDeleted",
                [](const fs::path& d) {
                    // The sketch is whole but marked as deleted. The message must say that there
                    // is none, not that one could not be read.
                    Sketch gone = Pattern(1);
                    gone.deleted = true;
                    return Write(d / "deleted.pdb", fixtures::MakeDiddleBugDB({gone}));
                },
                3, "holds no sketch"},
        BadCase{"Empty",
                [](const fs::path& d) { return Write(d / "empty.pdb", fixtures::MakeDiddleDB({})); }, 3,
                "holds no sketch"},
        BadCase{"RandomBytes",
                [](const fs::path& d) {
                    std::vector<uint8_t> bytes(5000);
                    uint32_t r = 12345;
                    // A generator with a fixed start, so the bytes are the same on every run. The
                    // unsigned product wraps at 32 bits, which is well defined, and bits 16 to 23
                    // are the ones taken. The file's name is that of a real database, so only the
                    // content can give it away.
                    for (auto& b : bytes) b = static_cast<uint8_t>((r = r * 1103515245u + 12345u) >> 16);
                    return Write(d / "diddlebugdb.pdb", bytes);
                },
                2, "is not a Diddle or DiddleBug database"},
        BadCase{"OtherPalmDatabase",
                [](const fs::path& d) {
                    // A well-formed Palm database, but with another name, type and creator: the
                    // refusal must come from these and not from damage.
                    return Write(d / "memo.pdb", fixtures::MakePdb("MemoDB", "memo", {PlainRecord(fixtures::PatternBitmap(1))}));
                },
                2, "is not a Diddle or DiddleBug database"},
        BadCase{"ShorterThanAHeader",
                [](const fs::path& d) {
                    auto bytes = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1));
                    // The header of a Palm database is 78 bytes long, so at 40 it is cut in its
                    // middle.
                    bytes.resize(40);
                    return Write(d / "short.pdb", bytes);
                },
                2, "is not a Diddle or DiddleBug database"},
        // The one whole entry's record starts past the cut.
        BadCase{"TruncatedInTheRecordList",
                [](const fs::path& d) {
                    auto bytes = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(3));
                    // The header of 78 bytes, one whole list entry of 8 and half of the next: 90
                    // bytes. The message is expected to count 1 damaged sketch, not the 3 that the
                    // database was built with.
                    bytes.resize(78 + 8 + 4);
                    return Write(d / "cut.pdb", bytes);
                },
                3, "no readable sketch (1 damaged)"},
        BadCase{"TruncatedInItsOnlySketch",
                [](const fs::path& d) {
                    auto bytes = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1));
                    // The header and the list are whole here; the cut takes the last 200 bytes of
                    // the one sketch.
                    bytes.resize(bytes.size() - 200);
                    return Write(d / "cut.pdb", bytes);
                },
                3, "no readable sketch"},
        BadCase{"OverTheSizeLimit",
                [](const fs::path& d) {
                    return SparseDatabase(d / "huge.pdb", sk::palm::kMaxDatabaseBytes + 1);
                },
                2, "too large"},
        BadCase{"Missing", [](const fs::path& d) { return d / "not there.pdb"; }, 2, "there is no file"},
        BadCase{"Folder",
                [](const fs::path& d) {
                    // The name exists but cannot be read as a file, which must be told apart from
                    // the missing one above.
                    fs::create_directory(d / "a folder");
                    return d / "a folder";
                },
                2, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Thumbnailer, UnwritableOutputFailsWithNothingLeft) {
    const fs::path input = Input(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)));
    // The output's folder is a file: nothing can be made there.
    ASSERT_TRUE(fixtures::WriteFile(root_ / "out put/plain file", {'x'}));
    const Result r = Thumbnail(input, 128, "plain file/thumb.png");
    // The code for an output that cannot be written. The tests of refused outputs expect the same
    // one.
    EXPECT_EQ(r.code, 5) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The listing goes into folders too, so it would show a half-written or temporary file beside
    // the plain file.
    EXPECT_EQ(Outputs(), std::vector<std::string>{"plain file"});
}

TEST_F(Thumbnailer, ReplacesAnOlderPictureWhole) {
    // The old content is no PNG, so a picture that loads with a width of 128 can only be the new
    // one.
    ASSERT_TRUE(fixtures::WriteFile(root_ / "out put/thumb.png", std::vector<uint8_t>(100000, 'x')));
    const Result r = Thumbnail(Input(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1))), 128);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Outputs(), std::vector<std::string>{"thumb.png"});
    EXPECT_EQ(Picture().width(), 128);
}

// Calls a file manager would never make, straight to the program.
struct UsageCase {
    const char* label;
    // Placeholders are needed because the paths depend on root_, which is not known when the cases
    // are registered.
    std::vector<std::string> args;  // after the program name; IN and OUT stand for the paths
    int code;
    const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.label; }

class ThumbnailerCall : public Thumbnailer, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ThumbnailerCall, AnswersWithoutWritingAnything) {
    const UsageCase& c = GetParam();
    const fs::path input = Input(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)));
    std::vector<std::string> argv = {"skribbon-thumbnailer"};
    // Only an argument that is exactly IN or OUT is replaced; the rest go to the program as
    // written.
    for (const auto& a : c.args)
        argv.push_back(a == "IN" ? input.string() : a == "OUT" ? (root_ / "out put/thumb.png").string() : a);
    // Goes through RunIn and not Thumbnail, since the arguments are the case's own and not those
    // of the Exec line. PATH is the only variable the case sets.
    const Result r = RunIn(argv, root_ / "work", {"PATH=" + (kPrefix / "bin").string()}, root_ / "capture");
    EXPECT_EQ(r.code, c.code) << r.err;
    // An answer that was asked for, help or version, belongs on standard output; a complaint
    // belongs on standard error.
    EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
    if (c.code != 0) {
        EXPECT_NE(r.err.find("usage: skribbon-thumbnailer -s SIZE"), std::string::npos);
    }
    // IN is a good database in every case, so an output here would mean that the program ran in
    // spite of the bad call.
    EXPECT_TRUE(Outputs().empty());
    EXPECT_TRUE(Listing(root_ / "work").empty());
}

// The sizes 0 and 4097 lie just outside the range from 1 to 4096. In SizeMissing the option comes
// last, so that there is no word left for it to take.
INSTANTIATE_TEST_SUITE_P(
    Thumbnailer, ThumbnailerCall,
    ::testing::Values(
        UsageCase{"Help", {"--help"}, 0, "usage: skribbon-thumbnailer -s SIZE DATABASE OUTPUT"},
        UsageCase{"Version", {"--version"}, 0, "skribbon-thumbnailer 2.05"},
        UsageCase{"NoSize", {"IN", "OUT"}, 1, "no size given"},
        UsageCase{"SizeZero", {"-s", "0", "IN", "OUT"}, 1, "\"0\" is no size"},
        UsageCase{"SizeNotANumber", {"-s", "big", "IN", "OUT"}, 1, "\"big\" is no size"},
        UsageCase{"SizeOverTheBound", {"-s", "4097", "IN", "OUT"}, 1, "from 1 to 4096"},
        UsageCase{"SizeMissing", {"IN", "OUT", "-s"}, 1, "needs a size"},
        UsageCase{"NoOutput", {"-s", "128", "IN"}, 1, "a database and an output file are needed"},
        UsageCase{"TooMany", {"-s", "128", "IN", "OUT", "OUT"}, 1, "too many arguments"},
        UsageCase{"UnknownOption", {"-x", "-s", "128", "IN", "OUT"}, 1, "unknown option \"-x\""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Thumbnailer, PathsBeginningWithADashFollowTwoDashes) {
    const fs::path input = Input(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1)), "-dash.pdb");
    // The output is a relative name beginning with a dash, which would read as an option without
    // the "--" before it. It lands in the work folder, where the program runs; Thumbnail would
    // count that as a stray file, so RunIn is called directly.
    const Result r = RunIn({"skribbon-thumbnailer", "--size=96", "--", "../in put/-dash.pdb", "-out.png"},
                           root_ / "work", {"PATH=" + (kPrefix / "bin").string()}, root_ / "capture");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Listing(root_ / "work"), std::vector<std::string>{"-out.png"});
    EXPECT_EQ(QImage(QString::fromStdString((root_ / "work/-out.png").string())).width(), 96);
}

// tumbler creates the output file, holds it open, runs the thumbnailer and
// reads the picture through its own handle: the file must be written in
// place, not replaced.
TEST_F(Thumbnailer, WritesThePictureIntoTheFileTheCallerHoldsOpen) {
    const fs::path input = Input(fixtures::MakeDiddleBugDB(fixtures::PatternSketches(2)));
    const fs::path output = root_ / "out put/thumb.png";
    ASSERT_TRUE(fixtures::WriteFile(output, std::vector<uint8_t>(300000, 'x')));  // longer than the picture
    // Opened before the run and closed in the child by O_CLOEXEC, so the program cannot write
    // through this handle and has to open the path itself.
    const int held = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct stat before {};
    ASSERT_EQ(::fstat(held, &before), 0);
    const Result r = Thumbnail(input, 128);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string bytes;
    char buffer[4096];
    // Nothing has been read from the handle yet, so it starts at the beginning of the file. The
    // loop ends at the end of the file or at an error.
    for (ssize_t got; (got = ::read(held, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
    struct stat after {};
    ASSERT_EQ(::fstat(held, &after), 0);
    ::close(held);
    // The link count falls to 0 when a file's last name is removed or taken over by another file.
    EXPECT_GT(after.st_nlink, 0u);  // still the file at the output path
    EXPECT_EQ(after.st_ino, before.st_ino);
    // The decisive check: had a new file been put at the path, the handle would still read the old
    // 300000 bytes and the two would differ.
    EXPECT_EQ(bytes, Slurp(output));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"));
    // Pattern 1 must be visible in the bytes read through the caller's handle, not merely in the
    // file at the path.
    EXPECT_EQ(Disagreements(picture, fixtures::PatternBitmap(1), 160), 0);
}

// An output that is the database, or anything but a plain file, is
// refused with nothing written; a link there is not followed.
TEST_F(Thumbnailer, RefusesAnOutputThatIsTheDatabaseOrNoPlainFile) {
    // Kept in memory to compare with afterwards, because two of the cases offer the database
    // itself, once by its own name and once by a hard link.
    const std::vector<uint8_t> db = fixtures::MakeDiddleBugDB(fixtures::PatternSketches(1));
    const fs::path input = Input(db);
    const fs::path out = root_ / "out put";
    ASSERT_TRUE(fixtures::WriteFile(out / "target.png", {'o', 'l', 'd'}));
    // The order of the rows matters: "a folder's name" uses the folder dir.png that the row before
    // it has made. make creates the output just before its run, and unchanged looks at it just
    // after.
    const struct {
        const char* label;
        std::function<fs::path()> make;
        const char* says;
        std::function<bool(const fs::path&)> unchanged;
    } cases[] = {
        {"the database itself", [&] { return input; }, "is the database itself",
         [&](const fs::path& p) { return Slurp(p) == std::string(db.begin(), db.end()); }},
        {"a hard link to the database",
         [&] { fs::create_hard_link(input, out / "hard.png"); return out / "hard.png"; }, "is the database itself",
         [&](const fs::path& p) { return Slurp(p) == std::string(db.begin(), db.end()); }},
        {"a FIFO", [&] { ::mkfifo((out / "fifo.png").c_str(), 0600); return out / "fifo.png"; }, "FIFO",
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a socket",
         [&] {
             const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             const std::string path = (out / "sock.png").string();
             // The terminating zero is copied as well, and never more than sun_path can hold. The
             // whole path has to fit for the socket to appear under the name returned below.
             std::copy_n(path.c_str(), std::min(path.size() + 1, sizeof addr.sun_path), addr.sun_path);
             // bind is what creates the socket's file. It stays after the close, so the program
             // meets a socket that nobody is listening on.
             EXPECT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << path;
             ::close(sock);
             return out / "sock.png";
         },
         "socket", [](const fs::path& p) { return fs::is_socket(p); }},
        {"a device", [] { return fs::path("/dev/null"); }, "device",
         [](const fs::path& p) { return fs::is_character_file(p); }},
        {"a folder", [&] { fs::create_directory(out / "dir.png"); return out / "dir.png"; }, "folder",
         [](const fs::path& p) { return fs::is_directory(fs::symlink_status(p)) && fs::is_empty(p); }},
        {"a folder's name", [&] { return fs::path((out / "dir.png").string() + "/"); }, "folder",
         [&](const fs::path&) { return fs::is_empty(out / "dir.png"); }},
        {"a link to a file",
         [&] { fs::create_symlink(out / "target.png", out / "link.png"); return out / "link.png"; }, "link",
         [&](const fs::path& p) { return fs::is_symlink(p) && Slurp(out / "target.png") == "old"; }},
        {"a dangling link",
         [&] { fs::create_symlink(out / "missing.png", out / "dangling.png"); return out / "dangling.png"; }, "link",
         [&](const fs::path& p) { return fs::is_symlink(p) && !fs::exists(out / "missing.png"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path output = c.make();
        // Each of these outputs is an absolute path, so Thumbnail uses it as it is. Its own checks
        // also see that no case adds a file to the input folder.
        const Result r = Thumbnail(input, 128, output.string());
        EXPECT_EQ(r.code, 5) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A check that does not stop the test, so the rows after a failed one still run; the trace
        // above names the row.
        EXPECT_TRUE(c.unchanged(output));
    }
}

// Runs a command line with the given environment (PATH searched), as a
// file manager's helper does.
Result RunClient(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& capture) {
    // Runs in "/", so the paths passed to a client must be absolute.
    return RunIn(args, "/", env, capture);
}

// The first executable of the candidates, or "".
std::string Found(const std::vector<std::string>& candidates) {
    // The order of the list decides when several exist.
    for (const auto& c : candidates)
        if (::access(c.c_str(), X_OK) == 0) return c;
    return "";
}

// Xfce's Thunar asks tumbler, over D-Bus, which runs the installed entry.
TEST_F(Thumbnailer, TumblerMakesTheThumbnailThroughTheInstalledEntry) {
    const std::string tumblerd = Found({"/usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd", "/usr/lib/tumbler-1/tumblerd",
                                        "/usr/libexec/tumbler-1/tumblerd"});
    // A missing service skips the test and does not fail it, as tumbler is not part of what is
    // built here.
    if (tumblerd.empty()) GTEST_SKIP() << "tumbler is not installed (Debian package tumbler)";
    if (Found({"/usr/bin/dbus-run-session"}).empty() || Found({"/usr/bin/gdbus"}).empty())
        GTEST_SKIP() << "dbus-run-session or gdbus is missing (Debian packages dbus, libglib2.0-bin)";
    // The first sketch damaged: the picture must be the second one.
    const fs::path input = Input(fixtures::MakePdb(
        "DiddleBugDB", "DIDB", {DamagedDiddleBugRecord(Pattern(1)), fixtures::MakeDiddleBugRecord(Pattern(2))}));
    const fs::path cache = root_ / "home/.cache";
    // The installed share folder comes first in XDG_DATA_DIRS and the installed bin folder first
    // on PATH, so the entry and its program are found there. The type is passed without the ';'
    // that ends it in the entry.
    const Result r = RunClient(
        {"dbus-run-session", "--", fs::path(SK_SOURCE_DIR) / "tests/thumbnailer/tumbler_queue.sh", tumblerd,
         "file://" + input.string(), entry_.keys["MimeType"].substr(0, entry_.keys["MimeType"].size() - 1)},
        {"PATH=" + (kPrefix / "bin").string() + ":/usr/bin:/bin", "HOME=" + (root_ / "home").string(),
         "XDG_DATA_DIRS=" + (kPrefix / "share").string() + ":/usr/share", "XDG_CACHE_HOME=" + cache.string(),
         "XDG_RUNTIME_DIR=" + (root_ / "tmp").string(), "TMPDIR=" + (root_ / "tmp").string()},
        root_ / "capture");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // The first line the script prints is taken as the path of the picture. Without a line break
    // find gives npos, and the whole output is taken.
    const std::string picturePath = r.out.substr(0, r.out.find('\n'));
    const QImage picture(QString::fromStdString(picturePath), "PNG");
    ASSERT_FALSE(picture.isNull()) << picturePath;
    EXPECT_EQ(picture.width(), 128);
    // Pattern 2 is the first whole sketch, so a match shows that the damaged one was passed over
    // on this way as well.
    EXPECT_EQ(Disagreements(picture, fixtures::PatternBitmap(2), 160), 0);
}

#ifdef SK_GNOME_CLIENT
// GNOME Files asks gnome-desktop's factory, which runs the entry in its
// bubblewrap sandbox: only /usr (and the input and output) are seen there,
// so the thumbnailer is installed under /usr, in a folder of its own that
// the factory reads through XDG_DATA_DIRS and PATH.
TEST_F(Thumbnailer, GnomeDesktopMakesTheThumbnailInItsSandbox) {
    // The conditions are checked before anything is made, so a skipped test leaves nothing under
    // /usr/local/lib.
    if (Found({"/usr/bin/bwrap"}).empty()) GTEST_SKIP() << "bubblewrap is not installed";
    if (::geteuid() != 0) GTEST_SKIP() << "installing under /usr/local needs root";
    std::string pattern = "/usr/local/lib/skribbon-thumbnailer-test.XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) GTEST_SKIP() << "cannot make a folder under /usr/local/lib";
    const fs::path prefix = pattern;
    // Copies what is inside the installed folder into the new one, giving bin and share directly
    // below prefix.
    fs::copy(kPrefix, prefix, fs::copy_options::recursive);
    const fs::path input = Input(fixtures::MakeDiddleBugDB({Pattern(3), Pattern(4)}));
    const fs::path png = root_ / "out put/gnome.png";
    // The sandbox's system call filter forbids ptrace, which the leak
    // checker of a sanitized build needs; first, so that it is the one seen.
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The options already set are kept, with the leak setting added behind them. With none set
    // this reads "ASAN_OPTIONS=:detect_leaks=0". RunIn adds the inherited value at the end, behind
    // this one.
    const std::string noLeakCheck = "ASAN_OPTIONS=" + std::string(asan ? asan : "") + ":detect_leaks=0";
    const Result r = RunClient(
        {SK_GNOME_CLIENT, "file://" + input.string(),
         entry_.keys["MimeType"].substr(0, entry_.keys["MimeType"].size() - 1), png.string()},
        {noLeakCheck, "PATH=" + (prefix / "bin").string() + ":/usr/bin:/bin", "HOME=" + (root_ / "home").string(),
         "XDG_DATA_DIRS=" + (prefix / "share").string() + ":/usr/share",
         "XDG_CACHE_HOME=" + (root_ / "home/.cache").string(), "XDG_RUNTIME_DIR=" + (root_ / "tmp").string(),
         "TMPDIR=" + (root_ / "tmp").string()},
        root_ / "capture");
    // Removed before the first ASSERT, because a failed one returns at once and would leave the
    // copy under /usr/local/lib. TearDown removes only root_.
    fs::remove_all(prefix);
    ASSERT_EQ(r.code, 0) << r.err;
    const QImage picture(QString::fromStdString(png.string()), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 128);
    // Patterns 3 and 4 are in the database, and the first of them must show.
    EXPECT_EQ(Disagreements(picture, fixtures::PatternBitmap(3), 160), 0);
}
#else
// The same name as the test above, so a build without the client lists it as skipped and does not
// drop it unnoticed.
TEST_F(Thumbnailer, GnomeDesktopMakesTheThumbnailInItsSandbox) {
    GTEST_SKIP() << "gnome-desktop was not found when the tests were configured (Debian package libgnome-desktop-4-dev)";
}
#endif

}  // namespace
