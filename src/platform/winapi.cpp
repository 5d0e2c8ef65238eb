/*
 * Version and directory queries pass to the seam, while CharToOemA copies text and terminator
 * itself, with memmove because the buffers may overlap.
 */
#include "platform/winapi.h"

#include "platform/seam.h"

#include <cstring>

int32_t GetVersionExA(OSVERSIONINFO* info) { return info ? seam().GetVersionExA(info) : 0; }

uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size) {
    return seam().GetWindowsDirectoryA(buffer, size);
}

int32_t CharToOemA(const char* source, char* target) {
    if (!source || !target) return 0;
    if (source != target) std::memmove(target, source, std::strlen(source) + 1);
    return 1;
}
