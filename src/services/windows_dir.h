// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The Windows directory in lower case without a trailing separator, or "".
QString GetWindowsDir();
