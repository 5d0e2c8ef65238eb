// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside (sketch names, notes, file names, paths) shown as
// they are. Qt guesses rich text wherever a text merely looks like markup:
// a tool tip "<img src=...>" would load that file. So every such text goes
// to the screen through one of these.
#pragma once
#include <QString>

// A tool tip that shows the text as written: escaped inside an explicit
// rich-text wrapper, so Qt does not guess; blanks and line breaks kept.
// An empty text stays empty (no tool tip).
QString PlainToolTip(const QString& text);

// A window title that shows the text as written: Qt takes "[*]" in a title
// as the place of the modified mark and drops it.
QString PlainTitle(const QString& text);
// The text a title made by PlainTitle shows.
QString ShownTitle(const QString& title);

// A menu item's text that shows the text as written, with no access key:
// every "&" doubled.
QString PlainMenuText(const QString& text);
