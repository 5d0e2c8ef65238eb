// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help.h"

#include "about/frmabout.h"
#include "platform/seam.h"
#include "platform/textwindow.h"

void ShowDocumentation() {
    // A file that cannot be read is named in a message.
    ShowTextWindow(seam().ExecutableDir() + QStringLiteral("/skribbon.txt"));
}

void ShowAboutBox(QWidget* mainWindow) {
    frmAbout box(mainWindow);
    box.exec();
}
