// SPDX-License-Identifier: GPL-3.0-or-later
// The task bar of the desktop, through the window manager.
#pragma once

class QWidget;

// Asks the window manager to leave a top-level window off the task bar
// (on X11 the window state _NET_WM_STATE_SKIP_TASKBAR). Call it before the
// window is first shown. Where there is no X11 display (offscreen, or a
// Wayland session, which offers no such request) nothing is asked.
void KeepOffTaskBar(QWidget* window);
