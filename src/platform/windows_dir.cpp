#include "platform/windows_dir.h"

#include "platform/winapi.h"

QString GetWindowsDir() {
    constexpr int kSize = 256;
    char buffer[kSize] = {};
    const int16_t n = static_cast<int16_t>(GetWindowsDirectoryA(buffer, kSize));
    // 0 is a failed query; a count beyond the buffer is the size the path
    // would need, and the buffer then holds nothing usable.
    if (n <= 0 || n >= kSize) return QString();
    return QString::fromUtf8(buffer, n).toLower();
}
