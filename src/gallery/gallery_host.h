// SPDX-License-Identifier: GPL-3.0-or-later
// What the gallery needs of the window that holds it. The main window
// implements it: it has the recent list and the command states, and runs
// the commands an image window forwards. What happened in the gallery it
// learns from the gallery's signals.
#pragma once
#include <QString>
#include <QStringList>

class GalleryHost {
public:
    // --- What the gallery asks ------------------------------------------
    // Whether Previous and Next may run: the failure states turn them off.
    virtual bool SetCommandsOn() const = 0;



protected:
    ~GalleryHost() = default;
};
