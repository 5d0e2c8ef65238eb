// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: QSettings (native format, user scope,
// organisation and application as given), one group per section. Every
// value is text. Reads and writes go through the seam.
#pragma once
#include <QString>

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
