/*
 * Zeroes a version record, has GetVersionExA fill it, and turns the platform id and then the major
 * or minor number into a short name.
 */
#include "platform/windows_version.h"

#include "platform/winapi.h"

#include <cstring>

QString GetWindowsVersion() {
    OSVERSIONINFO info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = 148;
    std::memset(info.szCSDVersion, ' ', sizeof info.szCSDVersion);

    GetVersionExA(&info);  // a failure leaves platform id 0: "Failed"

    // On this platform only the minor number counts: 10 gives "Win98" whatever the major number
    // is.
    if (info.dwPlatformId == 1) {
        if (info.dwMinorVersion == 0) return QStringLiteral("Win95");
        if (info.dwMinorVersion == 10) return QStringLiteral("Win98");
        if (info.dwMinorVersion == 90) return QStringLiteral("WinME");
        return QStringLiteral("Failed");
    }
    if (info.dwPlatformId == 2) {
        if (info.dwMajorVersion == 3) return QStringLiteral("NT_3.51");
        if (info.dwMajorVersion == 4) return QStringLiteral("NT_4.0");
        // A minor number other than 0 or 1, as in 5.2, falls through to "Failed" below.
        if (info.dwMajorVersion == 5) {
            if (info.dwMinorVersion == 0) return QStringLiteral("Win2000");
            if (info.dwMinorVersion == 1) return QStringLiteral("WinXP");
        }
        return QStringLiteral("Failed");
    }
    return QStringLiteral("Failed");
}
