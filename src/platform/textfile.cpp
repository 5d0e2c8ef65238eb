/*
 * Reads and writes UTF-8 text files line by line, by number: one static table maps each number to
 * its open file and direction, from a successful open until Close().
 */
#include "platform/textfile.h"

#include <QFile>

#include <map>
#include <memory>

namespace {

struct OpenFile {
    QFile file;
    bool output = false;
};

std::map<int16_t, std::unique_ptr<OpenFile>>& Files() {
    static std::map<int16_t, std::unique_ptr<OpenFile>> files;
    return files;
}

OpenFile* Find(int16_t n, bool output) {
    auto it = Files().find(n);
    if (it == Files().end() || it->second->output != output) return nullptr;
    return it->second.get();
}

bool Open(int16_t n, const QString& path, bool output) {
    // A number in use is refused, so an open file is never replaced.
    if (n < 1 || Files().count(n)) return false;
    auto f = std::make_unique<OpenFile>();
    f->file.setFileName(path);
    f->output = output;
    const auto mode = output ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadOnly;
    if (!f->file.open(mode)) return false;
    // Entered only after the open worked; a failure leaves the number free.
    Files().emplace(n, std::move(f));
    return true;
}

}  // namespace

// The lowest gap: with 1 and 3 open, 2. Nothing is reserved until an open succeeds.
int16_t FreeFile() {
    int16_t n = 1;
    while (Files().count(n)) ++n;
    return n;
}

bool OpenForOutput(int16_t fileNumber, const QString& path) { return Open(fileNumber, path, true); }

bool OpenForInput(int16_t fileNumber, const QString& path) { return Open(fileNumber, path, false); }

bool PrintLine(int16_t fileNumber, const QString& line) {
    OpenFile* f = Find(fileNumber, true);
    if (!f) return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    return f->file.write(bytes) == bytes.size();
}

bool LineInput(int16_t fileNumber, QString& line) {
    OpenFile* f = Find(fileNumber, false);
    if (!f || f->file.atEnd()) return false;
    QByteArray bytes = f->file.readLine();
    // In this order, "ab\r\n" gives "ab".
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    line = QString::fromUtf8(bytes);
    return true;
}

bool Eof(int16_t fileNumber) {
    auto it = Files().find(fileNumber);
    // Unknown numbers and output files count as ended, so read loops stop.
    return it == Files().end() || it->second->output || it->second->file.atEnd();
}

// Erasing destroys the QFile, which flushes and closes it.
void Close(int16_t fileNumber) { Files().erase(fileNumber); }
