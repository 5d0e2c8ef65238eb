// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the fuzzer's seed databases into a folder: every kind, with
// deleted records, empty, damaged and cut short, with notes, categories,
// alarms and repeats and garbage in them, plus the demo database.
//   make_seeds FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pdbwriter/pdb_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::Sketch;

struct Kind {
    const char* name;  // the database name
    int size;
};

const Kind kKinds[] = {
    {"DiddleBugDB", 160}, {"DiddleBugHRDB", 320}, {"DiddleDB", 160}, {"DoodleDB", 160}, {"DiddleIDB", 160},
};

// All white, all black and literal runs, with names and a note.
std::vector<Sketch> Varied(int size) {
    auto sketches = fixtures::PatternSketches(3, size);
    std::fill(sketches[1].bitmap.begin(), sketches[1].bitmap.end(), 0xFF);
    for (size_t i = 0; i < sketches[2].bitmap.size(); i += 3) sketches[2].bitmap[i] = 0x5A;
    sketches[0].name = "Caf\xe9\tlist";
    sketches[0].note = "a note";
    return sketches;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const Kind& k : kKinds) {
        const std::string base = k.name;
        const Bytes whole = fixtures::MakeDatabase(base, Varied(k.size));
        seeds.push_back({base, whole});
        seeds.push_back({base + "-empty", fixtures::MakeDatabase(base, {})});
        auto withDeleted = fixtures::PatternSketches(4, k.size);
        withDeleted[0].deleted = withDeleted[2].deleted = true;
        seeds.push_back({base + "-deleted", fixtures::MakeDatabase(base, withDeleted)});
        // Cut inside the last record, and inside the record list.
        seeds.push_back({base + "-cut", Bytes(whole.begin(), whole.end() - 100)});
        seeds.push_back({base + "-cut-list", Bytes(whole.begin(), whole.begin() + 90)});
    }
    // More sketches than the fuzzer decodes one by one; small ones.
    std::vector<Sketch> many(70, Sketch{"n", fixtures::BlankBitmap(), "", false});
    many[69].bitmap = fixtures::PatternBitmap(3);
    seeds.push_back({"DiddleBugDB-many", fixtures::MakeDiddleBugDB(many)});
    // Damaged DiddleBug records: runs cut short, one run too many, no runs.
    Bytes rec = fixtures::MakeDiddleBugRecord(fixtures::PatternSketches(1)[0]);
    const uint32_t length = static_cast<uint32_t>(rec[8] << 8 | rec[9]);
    Bytes shortRuns = rec, extraRun = rec, noRuns(rec.begin(), rec.begin() + 26 + 81);
    fixtures::PutU16(shortRuns, 8, length - 2);
    extraRun.insert(extraRun.begin() + 26 + length, 0x00);
    fixtures::PutU16(extraRun, 8, length + 1);
    fixtures::PutU16(noRuns, 8, 81);
    seeds.push_back({"DiddleBugDB-damaged",
                     fixtures::MakePdb("DiddleBugDB", "DIDB", {shortRuns, extraRun, noRuns, Bytes(10, 0), rec})});

    // Everything a sketch holds besides its picture: notes, categories with
    // an app info block, alarms, repeats of every type, flags, marks, dates.
    auto kept = fixtures::PatternSketches(6);
    const uint8_t repeatOn[] = {0, 0, 0b0010010, 4 * 7 + 5, 0, 0};
    for (size_t i = 0; i < kept.size(); ++i) {
        kept[i].note = "line one\nline " + std::to_string(i) + "\tCaf\xe9";
        kept[i].category = static_cast<int>(i) % 3;
        kept[i].isPrivate = i % 2 == 1;
        kept[i].flags = static_cast<uint16_t>(i);
        kept[i].alarm = fixtures::PalmSeconds(2004, 3, 1 + static_cast<int>(i), 8, 30);
        kept[i].priority = static_cast<int16_t>(i);
        kept[i].repeat = fixtures::RepeatInfo(static_cast<uint8_t>(i), i % 2 ? fixtures::PackDate(2004, 6, 30) : fixtures::kNoEndDate,
                                              static_cast<uint8_t>(1 + i % 3), repeatOn[i], static_cast<uint8_t>(i % 2));
    }
    fixtures::DatabaseInfo info;
    info.appInfo = fixtures::CategoryList({"Unfiled", "Harbours", "Caf\xe9s"}, 0b110);
    info.backedUp = fixtures::PalmSeconds(2004, 7, 1);
    const Bytes details = fixtures::MakeDatabase("DiddleBugDB", kept, info);
    seeds.push_back({"DiddleBugDB-details", details});
    seeds.push_back({"DiddleDB-categories", fixtures::MakeDatabase("DiddleDB", kept, info)});
    // Its garbage: app info past the end, a list cut short, names and a
    // note without their NUL, an alarm of 0xFFFFFFFF, a repeat out of range.
    Bytes farAppInfo = details, noNul = details, badFields = details;
    fixtures::PutU32(farAppInfo, 52, 0xFFFFFF00u);
    info.appInfo.resize(100);
    const size_t first = 78 + 8 * kept.size() + 2 + 276;
    std::fill(noNul.begin() + static_cast<std::ptrdiff_t>(first - 276 + 2), noNul.begin() + static_cast<std::ptrdiff_t>(first - 276 + 2 + 32), 'N');
    std::fill(noNul.end() - 40, noNul.end(), 'n');
    fixtures::PutU32(badFields, first, 0xFFFFFFFFu);
    badFields[first + 18] = 0xFF;
    seeds.push_back({"DiddleBugDB-far-app-info", farAppInfo});
    seeds.push_back({"DiddleBugDB-short-app-info", fixtures::MakeDatabase("DiddleBugDB", kept, info)});
    seeds.push_back({"DiddleBugDB-no-nul", noNul});
    seeds.push_back({"DiddleBugDB-bad-fields", badFields});

    int failed = 0;
    for (const auto& [name, bytes] : seeds)
        if (!fixtures::WriteFile((dir / (name + ".pdb")).string(), bytes)) ++failed;
    std::filesystem::copy_file(SK_SAMPLE_DATABASE, dir / "diddlebugdb.pdb",
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) ++failed;
    if (failed > 0) {
        std::fprintf(stderr, "make_seeds: could not write %d seed(s) into %s\n", failed, argv[1]);
        return 1;
    }
    std::printf("make_seeds: %zu seeds in %s\n", seeds.size() + 1, argv[1]);
    return 0;
}
