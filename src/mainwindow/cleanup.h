// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's unload runs however the program ends, not only when
// its window is closed: when the application quits, and when the session
// ends (SIGTERM, SIGHUP or SIGINT make the application quit, which closes
// the main window). It still runs once only.
#pragma once

class MainWindow;

void UnloadOnSessionEnd(MainWindow* form);
