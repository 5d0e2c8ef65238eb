// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu's two items: the documentation file and the About box.
#pragma once

class QWidget;

// Opens skribbon.txt from the program's folder in the text viewer.
void ShowDocumentation();

// Shows the About box modally over the main window.
void ShowAboutBox(QWidget* mainWindow);
