#pragma once
#include <QString>

// "Win95", "Win98", "WinME", "NT_3.51", "NT_4.0", "Win2000", "WinXP" or "Failed".
QString GetWindowsVersion();
