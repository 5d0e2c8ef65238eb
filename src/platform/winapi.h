// The few Windows routines the program calls directly, with our own
// declarations. The queries go through the seam so tests can play any
// Windows version.
#pragma once
#include <cstdint>

struct OSVERSIONINFO {
    uint32_t dwOSVersionInfoSize;
    uint32_t dwMajorVersion;
    uint32_t dwMinorVersion;
    uint32_t dwBuildNumber;
    uint32_t dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFO) == 148, "the single-byte record is 148 bytes");

// Fills the record; Linux reports platform id 0. Returns nonzero on success.
int32_t GetVersionExA(OSVERSIONINFO* info);

// Writes the Windows directory into buffer and returns its length, or 0:
// there is no Windows directory here.
uint32_t GetWindowsDirectoryA(char* buffer, uint32_t size);

// ANSI and OEM are both UTF-8 here: copies the text unchanged.
int32_t CharToOemA(const char* source, char* target);
