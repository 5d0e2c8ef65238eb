// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include "platform/seam.h"

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    return seam().GetSetting(appName, section, key, defaultValue);
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    seam().SaveSetting(appName, section, key, value);
}
