// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter.h"

#include <algorithm>
#include <cstdint>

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
    // Every record is visited: the file is mapped once instead of read
    // piece by piece for each record (should that fail, records are read).
    source.LoadAll();
    const size_t count = db.sketches.size();
    // The total line comes before any text from the database.
    out += report::TotalLine(db.format->compressed, count) + "\n";
    Sketch sketch;  // one for all: its name keeps its room
    std::string why;
    for (size_t i = 0; i < count; ++i) {
        const SketchStatus status = CheckSketch(source, db, i, sketch, why);
        if (status == SketchStatus::Unreadable) {
            out += Message("cannot read sketch " + std::to_string(i + 1) + " of the database");
            return kUnreadableDatabase;
        }
        report::AppendSketchLine(out, i + 1, sketch, status == SketchStatus::Damaged);
        out += '\n';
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

std::string SketchLine(size_t number, const Sketch& sketch, bool damaged) {
    std::string line;
    report::AppendSketchLine(line, number, sketch, damaged);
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
