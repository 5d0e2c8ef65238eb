// SPDX-License-Identifier: GPL-3.0-or-later
// What the gallery needs of the window that holds it. The main window
// implements it: it has the recent list and the command states, and runs
// the commands an image window forwards. What happened in the gallery it
// learns from the gallery's signals.
#pragma once
#include <QString>
#include <QStringList>

class MdiChildForm;

class GalleryHost {
public:
    // --- What the gallery asks ------------------------------------------
    // The captions of the recent list as the Database menu shows them.
    virtual QStringList RecentCaptions() const = 0;
    // Whether Previous and Next may run: the failure states turn them off.
    virtual bool SetCommandsOn() const = 0;

    // --- The host's commands, forwarded from an image window ------------
    virtual void DataCommand(int Index) = 0;
    virtual void ToolsCommand(int Index) = 0;
    virtual void HelpCommand(int Index) = 0;
    virtual void WindowCommand(int Index) = 0;  // Full Screen

protected:
    ~GalleryHost() = default;
};
