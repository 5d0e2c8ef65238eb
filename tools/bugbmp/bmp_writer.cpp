// SPDX-License-Identifier: GPL-3.0-or-later
#include "bmp_writer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace bugbmp {
namespace {

void PutLE(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kPalette = 8;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch, as on the Palm screen

// The temporary file of the write in progress, removed when a signal ends
// the run before the rename. Fixed storage: a handler may not allocate.
char g_pending[4096];
volatile sig_atomic_t g_hasPending = 0;

extern "C" void RemovePendingAndDie(int sig) {
    if (g_hasPending) ::unlink(g_pending);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void GuardPending(const std::string& path) {
    if (path.size() >= sizeof g_pending) return;
    std::memcpy(g_pending, path.c_str(), path.size() + 1);
    g_hasPending = 1;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, RemovePendingAndDie);
    // Past a file size limit the write then fails (EFBIG) and is cleaned
    // up, instead of the signal ending the run with the temporary file left.
    ::signal(SIGXFSZ, SIG_IGN);
}

void ReleasePending() { g_hasPending = 0; }

bool WriteAll(int fd, const uint8_t* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// The bytes in a file that has no name until it is complete (O_TMPFILE),
// so that a run ended on the way, even by SIGKILL, leaves nothing behind.
// False when that cannot be done here; the named temporary then serves.
bool WriteUnnamed(const std::string& dir, const std::string& target,
                  const std::string& tempBase, const std::vector<uint8_t>& bytes) {
#ifdef O_TMPFILE
    // 0666: the user's umask decides, as for any file he creates.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Past a file size limit the write fails (EFBIG) instead of ending the run.
    ::signal(SIGXFSZ, SIG_IGN);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    auto link = [&](const std::string& to) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
    };
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && link(target);
    if (!ok && errno == EEXIST) {
        // An older file of that name stays whole until the rename replaces it.
        const std::string temp = tempBase + "-named.tmp";
        ok = link(temp) && ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(temp.c_str());
    }
    // Only local file systems have unnamed files; they report a failed
    // write at the write.
    ::close(fd);
    return ok;
#else
    (void)dir, (void)target, (void)tempBase, (void)bytes;
    return false;
#endif
}

}  // namespace

std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<uint8_t>& rows) {
    const uint32_t srcStride = static_cast<uint32_t>(width) / 8;
    const uint32_t stride = (static_cast<uint32_t>(width) + 31) / 32 * 4;
    const uint32_t dataAt = kFileHeader + kInfoHeader + kPalette;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::vector<uint8_t> out(dataAt + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLE(out, 2, dataAt + imageSize, 4);
    PutLE(out, 10, dataAt, 4);
    PutLE(out, 14, kInfoHeader, 4);
    PutLE(out, 18, static_cast<uint32_t>(width), 4);
    PutLE(out, 22, static_cast<uint32_t>(height), 4);  // positive: bottom-up
    PutLE(out, 26, 1, 2);                              // planes
    PutLE(out, 28, 1, 2);                              // bits per pixel
    PutLE(out, 30, 0, 4);                              // no compression
    PutLE(out, 34, imageSize, 4);
    PutLE(out, 38, kPixelsPerMetre, 4);
    PutLE(out, 42, kPixelsPerMetre, 4);
    PutLE(out, 46, 2, 4);  // colours used
    PutLE(out, 50, 2, 4);  // colours important
    // Index 0 white, index 1 black (blue, green, red, reserved).
    out[54] = out[55] = out[56] = 0xFF;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rows.data() + static_cast<size_t>(y) * srcStride;
        uint8_t* dst = out.data() + dataAt + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(dst, src, srcStride);
    }
    return out;
}

bool WriteFileAtomically(const std::string& dir, const std::string& name,
                         const std::vector<uint8_t>& bytes, std::string& reason) {
    const std::string prefix = dir.empty() ? std::string() : dir + "/";
    const std::string target = prefix + name;
    // Not ending in ".bmp": nothing that looks for images takes it for one.
    const std::string tempBase = prefix + "~" + name + "." + std::to_string(::getpid());
    if (WriteUnnamed(dir, target, tempBase, bytes)) return true;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempBase + "-" + std::to_string(attempt) + ".tmp";
        // 0666: the user's umask decides, as for any file he creates.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        reason = "cannot write " + name + " (" + std::strerror(errno) + ")";
        return false;
    }
    GuardPending(temp);
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        reason = "cannot write " + name + " (" + std::strerror(error) + ")";
    }
    ReleasePending();
    return ok;
}

}  // namespace bugbmp
