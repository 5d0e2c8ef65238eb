#include "converter.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <memory>
#include <thread>

#include <pthread.h>
#include <sys/mman.h>

#include "bmp_writer.h"

namespace bugbmp {
namespace {

const char kUsageText[] =
    "usage: bugbmp.exe DATABASE       list the sketches of DATABASE\n"
    "       bugbmp.exe DATABASE N     write sketch N as N.bmp into the current folder\n"
    "       bugbmp.exe --version      show the version\n"
    "DATABASE is a Palm database of DiddleBug (DiddleBugDB, DiddleBugHRDB),\n"
    "Diddle (DiddleDB, DiddleIDB) or Doodle (DoodleDB).\n";

std::string Message(const std::string& text) { return "bugbmp: " + text + "\n"; }

// Shows at most a few dozen characters of an argument in a message.
std::string Quoted(const std::string& arg) {
    std::string shown = DisplayName(arg.substr(0, 40));
    if (arg.size() > 40) shown += "...";
    return "\"" + shown + "\"";
}

// "65535  320x320  damaged  \"name\"\n", the name at 3 bytes a character.
constexpr size_t kMaxLineBytes = 32 + 3 * kMaxNameBytes;

// The listing is made in chunks of sketches, each with its own lines, so
// that threads can take chunks as they come and the lines stay in order.
struct ListedChunk {
    size_t first = 0;
    size_t last = 0;
    std::string lines;
    bool unreadable = false;  // stopped at sketch failedAt, which could not be read
    size_t failedAt = 0;
};

// What one thread of the listing works with; made before it starts, so
// that it needs no memory of its own while it runs (a thread's first
// allocation sets up a heap for it, which costs more than its share).
struct ListingWorker {
    static constexpr size_t kBatch = 16;  // sketches whose runs are walked together
    Sketch sketches[kBatch];
    ListingWorker() {
        for (Sketch& s : sketches) s.name.reserve(kMaxNameBytes);
    }
};

struct Listing {
    ByteSource* source = nullptr;
    const Database* db = nullptr;
    std::vector<ListedChunk> chunks;
    std::atomic<size_t> next{0};
};

void ListChunk(ByteSource& source, const Database& db, ListedChunk& chunk, ListingWorker& worker) {
    constexpr size_t kBatch = ListingWorker::kBatch;
    std::string why;
    SketchStatus status[kBatch];
    PendingRuns pending[kBatch];
    PendingRuns walk[kBatch];
    size_t walkOf[kBatch];
    bool fits[kBatch];
    for (size_t first = chunk.first; first < chunk.last; first += kBatch) {
        size_t n = std::min(kBatch, chunk.last - first);
        for (size_t j = 0; j < n; ++j) {
            status[j] = CheckSketchDeferred(source, db, first + j, worker.sketches[j], why, pending[j]);
            if (status[j] == SketchStatus::Unreadable) {
                chunk.unreadable = true;
                chunk.failedAt = first + j;
                n = j;
                break;
            }
        }
        size_t walks = 0;
        for (size_t j = 0; j < n; ++j) {
            if (pending[j].runs == nullptr) continue;
            walk[walks] = pending[j];
            walkOf[walks++] = j;
        }
        RunsFitEach(walk, walks, fits);
        for (size_t w = 0; w < walks; ++w)
            if (!fits[w]) status[walkOf[w]] = SketchStatus::Damaged;
        for (size_t j = 0; j < n; ++j) {
            AppendSketchLine(chunk.lines, first + j + 1, worker.sketches[j], status[j] == SketchStatus::Damaged);
            chunk.lines += '\n';
        }
        if (chunk.unreadable) return;
    }
}

void ListChunks(Listing& listing, ListingWorker& worker) {
    for (;;) {
        const size_t c = listing.next.fetch_add(1);
        if (c >= listing.chunks.size()) return;
        ListChunk(*listing.source, *listing.db, listing.chunks[c], worker);
    }
}

// The stacks of a listing's threads, all made before the first thread
// starts: memory mapped or protected while threads of the process run on
// other processors makes the system stop each of them (very slow in
// virtual machines), and a thread that makes its own stack does just that.
class ListingStacks {
public:
    static constexpr size_t kStackBytes = size_t{256} << 10;
    static constexpr size_t kGuardBytes = size_t{64} << 10;  // below each stack, never mapped in

    ListingStacks() = default;
    ListingStacks(const ListingStacks&) = delete;
    ListingStacks& operator=(const ListingStacks&) = delete;
    ~ListingStacks() {
        if (base_ != nullptr) ::munmap(base_, bytes_);
    }
    bool Make(size_t count) {
        bytes_ = count * (kGuardBytes + kStackBytes);
        void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (p == MAP_FAILED) return false;
        base_ = static_cast<char*>(p);
        for (size_t i = 0; i < count; ++i)
            if (::mprotect(base_ + i * (kGuardBytes + kStackBytes), kGuardBytes, PROT_NONE) != 0) return false;
        return true;
    }
    void* Stack(size_t i) const { return base_ + i * (kGuardBytes + kStackBytes) + kGuardBytes; }

private:
    char* base_ = nullptr;
    size_t bytes_ = 0;
};

// Threads for a listing: a large database is checked on several (the runs
// of every sketch are walked); a small one, as Skribbon's are, gains
// nothing from them.
size_t ListingThreads(size_t sketches) {
    constexpr size_t kSketchesPerThread = 512;
    constexpr size_t kMaxThreads = 8;
    if (sketches < 2 * kSketchesPerThread) return 1;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min({kMaxThreads, cores, sketches / kSketchesPerThread});
}

// The helper threads of a listing. Started one after another by the main
// thread: threads that start threads were slower still.
class ListingHelpers {
public:
    ListingHelpers(Listing& listing, size_t count) {
        if (count == 0 || !stacks_.Make(count)) return;
        helpers_.resize(count);
        for (Helper& h : helpers_) h.listing = &listing;
        for (size_t i = 0; i < count; ++i) {
            Helper& h = helpers_[i];
            pthread_attr_t attr;
            if (pthread_attr_init(&attr) != 0) break;
            h.started = pthread_attr_setstack(&attr, stacks_.Stack(i), ListingStacks::kStackBytes) == 0 &&
                        pthread_create(&h.id, &attr, Run, &h) == 0;
            pthread_attr_destroy(&attr);
            // No thread to be had: the others take its share.
            if (!h.started) break;
        }
    }
    ListingHelpers(const ListingHelpers&) = delete;
    ListingHelpers& operator=(const ListingHelpers&) = delete;
    ~ListingHelpers() {
        for (Helper& h : helpers_)
            if (h.started) pthread_join(h.id, nullptr);
    }

private:
    struct Helper {
        Listing* listing = nullptr;
        bool started = false;
        pthread_t id{};
        ListingWorker worker;
    };
    static void* Run(void* helper) {
        auto* h = static_cast<Helper*>(helper);
        ListChunks(*h->listing, h->worker);
        return nullptr;
    }

    ListingStacks stacks_;  // outlives the threads: they are joined first
    std::vector<Helper> helpers_;
};

int List(const std::string& path, std::string& out) {
    out += VersionLine() + "\n";
    FileSource source;
    Database db;
    std::string reason;
    if (!source.Open(path, reason) || !ReadDatabase(source, db, reason)) {
        // In the report too: the report is what the user is shown.
        out += Message(reason);
        return kUnreadableDatabase;
    }
    const size_t count = db.sketches.size();
    Listing listing;
    listing.source = &source;
    listing.db = &db;

    // Every record is visited: the file is mapped once instead of read
    // piece by piece for each record (should that fail, records are read).
    source.LoadAll();
    // The total line comes before any text from the database.
    out += TotalLine(*db.format, count) + "\n";
    constexpr size_t kChunk = 128;
    listing.chunks.resize((count + kChunk - 1) / kChunk);
    for (size_t c = 0; c < listing.chunks.size(); ++c) {
        ListedChunk& chunk = listing.chunks[c];
        chunk.first = c * kChunk;
        chunk.last = std::min(count, chunk.first + kChunk);
        // The longest lines there can be: no thread has to make room.
        chunk.lines.reserve((chunk.last - chunk.first) * kMaxLineBytes);
    }

    {
        ListingHelpers helpers(listing, ListingThreads(count) - 1);
        ListingWorker worker;
        ListChunks(listing, worker);
    }  // the helpers are joined here

    size_t size = out.size();
    for (const ListedChunk& c : listing.chunks) size += c.lines.size();
    out.reserve(size + 1);
    for (const ListedChunk& c : listing.chunks) {
        out += c.lines;
        if (c.unreadable) {
            out += Message("cannot read sketch " + std::to_string(c.failedAt + 1) + " of the database");
            return kUnreadableDatabase;
        }
    }
    return kDone;
}

// A plain decimal number: digits only, no sign, no blanks.
bool IsDecimal(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Extract(const std::string& path, const std::string& numberText, const std::string& outputDir,
            std::string& err) {
    if (!IsDecimal(numberText)) {
        err += Message(Quoted(numberText) + " is not a sketch number") + kUsageText;
        return kUsage;
    }
    FileSource source;
    Database db;
    std::string reason;
    if (!source.Open(path, reason) || !ReadDatabase(source, db, reason)) {
        err += Message(reason);
        return kUnreadableDatabase;
    }
    // Leading zeros dropped; a number too long for any count is out of range.
    const size_t firstDigit = std::min(numberText.find_first_not_of('0'), numberText.size());
    const std::string digits = numberText.substr(firstDigit);
    const size_t number = digits.size() <= 9 ? (digits.empty() ? 0 : std::stoul(digits)) : SIZE_MAX;
    const size_t count = db.sketches.size();
    if (number < 1 || number > count) {
        const std::string shown = digits.empty() ? "0" : digits.size() > 20 ? digits.substr(0, 20) + "..." : digits;
        err += Message("there is no sketch " + shown + "; the database holds " + std::to_string(count) +
                       " sketch(es)" + (count > 0 ? ", numbered 1 to " + std::to_string(count) : std::string()));
        return kNoSuchSketch;
    }
    Sketch sketch;
    std::string why;
    switch (ReadSketch(source, db, number - 1, sketch, why)) {
    case SketchStatus::Ok:
        break;
    case SketchStatus::Damaged:
        err += Message("sketch " + std::to_string(number) + " is damaged: " + why);
        return kDamagedSketch;
    case SketchStatus::Unreadable:
        err += Message("cannot read sketch " + std::to_string(number) + " of the database");
        return kUnreadableDatabase;
    }
    const std::string name = std::to_string(number) + ".bmp";
    if (!WriteFileAtomically(outputDir, name, EncodeBmp(sketch.width, sketch.height, sketch.bitmap), reason)) {
        err += Message(reason);
        return kOutputNotWritable;
    }
    return kDone;
}

}  // namespace

std::string VersionLine() {
    return std::string("BugBMP ") + BUGBMP_VERSION + " - Palm Diddle and DiddleBug sketch converter";
}

std::string TotalLine(const Format& format, size_t count) {
    return std::string("Database format: ") + (format.compressed ? "Compressed" : "Uncompressed") +
           ".  Total: " + std::to_string(count) + " bitmap(s).";
}

void AppendSketchLine(std::string& out, size_t number, const Sketch& sketch, bool damaged) {
    // Written in place: a listing has thousands of these lines.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const size_t n = static_cast<size_t>(end - digits);
    if (n < 5) out.append(5 - n, ' ');
    out.append(digits, n);
    out += "  ";
    end = std::to_chars(digits, digits + sizeof digits, sketch.width).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
    out += 'x';
    end = std::to_chars(digits, digits + sizeof digits, sketch.height).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
    if (damaged) out += "  damaged";
    if (!sketch.name.empty()) {
        out += "  \"";
        AppendDisplayName(out, sketch.name);
        out += '"';
    }
}

std::string SketchLine(size_t number, const Sketch& sketch, bool damaged) {
    std::string line;
    AppendSketchLine(line, number, sketch, damaged);
    return line;
}

int Run(const std::vector<std::string>& args, const std::string& outputDir, std::string& out,
        std::string& err) {
    if (args.size() == 1 && args[0] == "--version") {
        out += VersionLine() + "\n";
        return kDone;
    }
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "/?")) {
        out += kUsageText;
        return kDone;
    }
    if (args.empty() || args.size() > 2 || args[0].empty()) {
        if (args.size() > 2)
            err += Message("too many arguments (a path with blanks must be in quote marks)");
        err += kUsageText;
        return kUsage;
    }
    if (args.size() == 1) return List(args[0], out);
    return Extract(args[0], args[1], outputDir, err);
}

}  // namespace bugbmp
