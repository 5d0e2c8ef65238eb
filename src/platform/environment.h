// SPDX-License-Identifier: GPL-3.0-or-later
// The two folders the program takes from its environment. Reads go
// through the seam.
#pragma once
#include <QString>

// Where the work folder goes: TEMP, else TMPDIR, else XDG_RUNTIME_DIR,
// else /tmp; a relative one is made whole against the current folder.
QString TempFolder();

// The command interpreter that runs the listing: COMSPEC when set, else
// skribbon-cmd beside the executable.
QString CommandInterpreterPath();
