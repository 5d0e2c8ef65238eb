// SPDX-License-Identifier: GPL-3.0-or-later
#include "thumbnailer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What the output path holds now, when it cannot take the picture: the
// database itself, a device, FIFO, socket, folder or link. "" when it can.
std::string RefusalOf(const struct stat& out, const struct stat& in, const std::string& output) {
    if (out.st_dev == in.st_dev && out.st_ino == in.st_ino)
        return Shown(output) + " is the database itself: it is not overwritten";
    if (S_ISLNK(out.st_mode)) return Shown(output) + " is a link: it is not followed";
    if (S_ISDIR(out.st_mode)) return Shown(output) + " is a folder, not a file";
    if (!S_ISREG(out.st_mode)) return Shown(output) + " is a device, FIFO or socket, not a file";
    return "";
}

// Writes the picture into the output path in place: a file manager such
// as tumbler creates the output, runs the thumbnailer and then reads the
// file through the handle it opened before, so the file must stay the
// same file (no temporary file renamed over it). Whatever the path holds
// other than a regular file, or the database itself, is left alone.
bool WriteInPlace(const std::string& input, const std::string& output, const std::vector<uint8_t>& png,
                  std::string& reason) {
    struct stat in {};
    if (::stat(input.c_str(), &in) != 0) {
        reason = "cannot look at " + Shown(input) + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (output.empty() || output.back() == '/') {
        reason = Shown(output) + " names a folder, not a file";
        return false;
    }
    // A look first, so that a device or FIFO is never even opened.
    struct stat out {};
    if (::lstat(output.c_str(), &out) == 0) {
        reason = RefusalOf(out, in, output);
        if (!reason.empty()) return false;
    }
    bool created = true;
    int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(output.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
    if (fd < 0) {
        reason = errno == ELOOP ? Shown(output) + " is a link: it is not followed"
                                : "cannot write " + Shown(output) + " (" + std::strerror(errno) + ")";
        return false;
    }
    // What was opened, in case the path changed since the look.
    if (::fstat(fd, &out) != 0 || !(reason = RefusalOf(out, in, output)).empty()) {
        if (reason.empty()) reason = "cannot write " + Shown(output) + " (" + std::strerror(errno) + ")";
        ::close(fd);
        return false;
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    const uint8_t* p = png.data();
    size_t left = png.size();
    while (ok && left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        if (ok) {
            p += w;
            left -= static_cast<size_t>(w);
        }
    }
    int error = ok ? 0 : errno;
    // Half a picture is no picture: none of it stays in the file.
    if (!ok) [[maybe_unused]] const int cleared = ::ftruncate(fd, 0);
    // close reports what a network file system kept back until then.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        reason = "cannot write " + Shown(output) + " (" + std::strerror(error) + ")";
        if (created) ::unlink(output.c_str());
        return false;
    }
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
    if (!WriteInPlace(input, output, png, reason)) {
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
