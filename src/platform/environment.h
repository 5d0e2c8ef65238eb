// SPDX-License-Identifier: GPL-3.0-or-later
// The process environment with the program's own rules for its two
// variables.
#pragma once
#include <QString>

// "TEMP": TEMP, else TMPDIR, else XDG_RUNTIME_DIR, else /tmp.
// "COMSPEC": COMSPEC when set, else skribbon-cmd beside the executable.
// Any other name: its value or "". Reads go through the seam.
QString Environ(const QString& name);
