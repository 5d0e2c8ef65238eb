// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/windows_dir.h"

// There is no Windows directory here.
QString GetWindowsDir() { return QString(); }
