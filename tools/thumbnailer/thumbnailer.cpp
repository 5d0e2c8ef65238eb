#include "thumbnailer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstring>

#include "bugbmp/bmp_writer.h"
#include "bugbmp/palm_database.h"
#include "bugbmp/sketch.h"
#include "core/palm_header.h"

namespace thumbnailer {
namespace {

const char kUsageLine[] = "usage: skribbon-thumbnailer -s SIZE DATABASE OUTPUT\n";

const char kHelpText[] =
    "usage: skribbon-thumbnailer -s SIZE DATABASE OUTPUT\n"
    "       skribbon-thumbnailer --help | --version\n"
    "Writes the first readable sketch of DATABASE as the PNG picture OUTPUT,\n"
    "scaled to fit SIZE x SIZE pixels (1 to 4096). DATABASE is a Palm database\n"
    "of DiddleBug (DiddleBugDB, DiddleBugHRDB), Diddle (DiddleDB, DiddleIDB)\n"
    "or Doodle (DoodleDB). Damaged and deleted sketches are passed over.\n"
    "  -s, --size SIZE   the largest width and height of the picture\n"
    "Exit status: 0 done, 1 usage, 2 not a sketch database, unreadable or too\n"
    "large, 3 no readable sketch, 5 the output cannot be written.\n";

std::string Message(const std::string& text) { return "skribbon-thumbnailer: " + text + "\n"; }

// A path in a message of one line: control characters shown as '?'.
std::string Shown(const std::string& path) {
    std::string shown = path;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return "\"" + shown + "\"";
}

// A plain decimal number from 1 to kMaxSize, else 0.
int SizeFrom(const std::string& text) {
    if (text.empty() || text.size() > 5) return 0;
    int size = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        size = size * 10 + (c - '0');
    }
    return size <= kMaxSize ? size : 0;
}

struct Call {
    int size = 0;
    std::vector<std::string> files;
};

// Options first or anywhere; "--" ends them, so a path may begin with a dash.
bool ParseCall(const std::vector<std::string>& args, Call& call, std::string& err) {
    bool optionsDone = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            call.files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "-s" || arg == "--size" || arg.rfind("--size=", 0) == 0) {
            std::string value;
            if (arg.size() > 7 && arg[6] == '=') {
                value = arg.substr(7);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                err += Message("the option " + arg + " needs a size");
                return false;
            }
            call.size = SizeFrom(value);
            if (call.size == 0) {
                err += Message(Shown(value) + " is no size: give a number of pixels from 1 to " +
                               std::to_string(kMaxSize));
                return false;
            }
        } else {
            err += Message("unknown option " + Shown(arg));
            return false;
        }
    }
    if (call.size == 0) {
        err += Message("no size given (-s SIZE)");
        return false;
    }
    if (call.files.size() != 2) {
        err += Message(call.files.size() < 2 ? "a database and an output file are needed"
                                              : "too many arguments");
        return false;
    }
    return true;
}

// The file as the viewer sees it, before anything opens it: the same size
// limit, and a header of one of the sketch kinds.
bool LookIsDatabase(const std::string& path, std::string& reason) {
    using sk::palm::Verdict;
    const sk::palm::FileLook look = sk::palm::LookAtFile(path);
    switch (look.verdict) {
    case Verdict::Database:
        return true;
    case Verdict::Missing:
        reason = "there is no file " + Shown(path);
        break;
    case Verdict::NotAFile:
        reason = Shown(path) + " is not a regular file";
        break;
    case Verdict::Unreadable:
        reason = "cannot read " + Shown(path) + " (" + std::strerror(look.error) + ")";
        break;
    case Verdict::TooLarge:
        reason = Shown(path) + " is too large to be a Diddle or DiddleBug database (" +
                 std::to_string(look.size) + " bytes; at most " +
                 std::to_string(sk::palm::kMaxDatabaseBytes) + ")";
        break;
    case Verdict::TooShort:
    case Verdict::OtherType:
        reason = Shown(path) + " is not a Diddle or DiddleBug database";
        break;
    }
    return false;
}

// The sketch as a two-colour picture, scaled by whole pixels so that its
// longer side is size. At the sketch's own size the picture shares the
// sketch's bitmap: it must not outlive the sketch.
QImage Picture(bugbmp::Sketch& sketch, int size) {
    QImage image(sketch.bitmap.data(), sketch.width, sketch.height, sketch.width / 8,
                 QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int longer = std::max(sketch.width, sketch.height);
    const int width = std::max(1, sketch.width * size / longer);
    const int height = std::max(1, sketch.height * size / longer);
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool EncodePng(const QImage& image, std::vector<uint8_t>& bytes) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return false;
    bytes.assign(encoded.begin(), encoded.end());
    return true;
}

int Thumbnail(const std::string& input, const std::string& output, int size, std::string& err) {
    std::string reason;
    if (!LookIsDatabase(input, reason)) {
        err += Message(reason);
        return kUnreadableDatabase;
    }
    bugbmp::FileSource source;
    bugbmp::Database db;
    if (!source.Open(input, reason) || !ReadDatabase(source, db, reason)) {
        err += Message(Shown(input) + ": " + reason);
        return kUnreadableDatabase;
    }
    // The file may have been swapped since the look: the limit holds for
    // what was opened.
    if (source.Size() > sk::palm::kMaxDatabaseBytes) {
        err += Message(Shown(input) + " is too large to be a Diddle or DiddleBug database");
        return kUnreadableDatabase;
    }

    // Record by record, only until one decodes: the rest of the file is
    // never read.
    bugbmp::Sketch sketch;
    std::string why;
    bool found = false;
    for (size_t i = 0; i < db.sketches.size() && !found; ++i) {
        switch (ReadSketch(source, db, i, sketch, why)) {
        case bugbmp::SketchStatus::Ok:
            found = true;
            break;
        case bugbmp::SketchStatus::Damaged:
            break;
        case bugbmp::SketchStatus::Unreadable:
            err += Message("cannot read sketch " + std::to_string(i + 1) + " of " + Shown(input));
            return kUnreadableDatabase;
        }
    }
    if (!found) {
        err += Message(db.sketches.empty()
                           ? Shown(input) + " holds no sketch"
                           : Shown(input) + " holds no readable sketch (" +
                                 std::to_string(db.sketches.size()) + " damaged)");
        return kNoReadableSketch;
    }

    std::vector<uint8_t> png;
    if (!EncodePng(Picture(sketch, size), png)) {
        err += Message("cannot make the PNG picture");
        return kOutputNotWritable;
    }
    // Through a temporary file beside the output and a rename: a file
    // manager never finds half a picture.
    const size_t slash = output.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : slash == 0 ? "/" : output.substr(0, slash);
    const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
    if (name.empty()) {
        err += Message(Shown(output) + " names a folder, not a file");
        return kOutputNotWritable;
    }
    if (!bugbmp::WriteFileAtomically(dir, name, png, reason)) {
        err += Message(reason);
        return kOutputNotWritable;
    }
    return kDone;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::string& out, std::string& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out += kHelpText;
        return kDone;
    }
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "-v")) {
        out += std::string("skribbon-thumbnailer ") + THUMBNAILER_VERSION + "\n";
        return kDone;
    }
    Call call;
    if (!ParseCall(args, call, err)) {
        err += kUsageLine;
        return kUsage;
    }
    return Thumbnail(call.files[0], call.files[1], call.size, err);
}

}  // namespace thumbnailer
