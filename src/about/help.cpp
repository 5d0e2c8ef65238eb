// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/help.h"

#include "about/about_dialog.h"
#include "platform/seam.h"
#include "platform/textwindow.h"

void ShowDocumentation() {
    // A file that cannot be read is named in a message.
    ShowTextWindow(seam().ExecutableDir() + QStringLiteral("/skribbon.txt"));
}

void ShowAboutBox(QWidget* mainWindow) {
    AboutDialog box(mainWindow);
    box.exec();
}
