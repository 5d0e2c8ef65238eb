// SPDX-License-Identifier: GPL-3.0-or-later
// The offer to add a Skribbon button to Palm Desktop: a registry file
// beside the program, a question, and the Registry Editor on Yes.
#pragma once
#include <QByteArray>
#include <QString>

// The own-path key with every backslash doubled, as a string value of a
// registry file needs it.
QString ModuleValue(const QString& ownPathKey);

// The twelve lines of SkribbonButton.reg, each ended by CR LF.
QByteArray PalmButtonRegFile(const QString& ownPathKey);

// Writes skribbonDir/SkribbonButton.reg, asks, and merges it on Yes.
// A file that cannot be written is reported and the offer ends there.
void OfferPalmDesktopButton(const QString& skribbonDir, const QString& ownPathKey);

// A Registry Editor ("regedit" in Skribbon's own folder or on PATH, as a
// Windows compatibility layer provides it; never the current folder's).
// Without one there is no Registry and no Palm Desktop to add a button to,
// so the start-up makes no offer.
bool RegistryEditorFound();
