// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up and the setup dialog check alike: the converter's file
// and the settings store.
#pragma once
#include <QString>

// Whether path names the converter: a file (links followed) called
// bugbmp.exe in any letter case.
bool IsConverterFile(const QString& path);

// Whether the settings store can take a write, and the message when not.
bool SettingsStoreWritable();
void ReportSettingsNotWritable();
