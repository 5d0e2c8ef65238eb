// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_checks.h"

#include "app/build_info.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

#include <QFileInfo>

// Tests a converter path and the settings store, and reports a store that refuses writes. Only the
// file name is compared, in lower case: /opt/BugBmp.EXE passes when it is a file, while a folder
// of that name fails.
bool IsConverterFile(const QString& path) {
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.fileName().toLower() == QLatin1String("bugbmp.exe");
}

bool SettingsStoreWritable() { return Settings().isWritable(); }

void ReportSettingsNotWritable() {
    ShowMessage(QStringLiteral("Skribbon could not store its settings in") + "\n" +
                    QStringLiteral("\"") + Settings().fileName() + QStringLiteral("\".") + "\n\n" +
                    QStringLiteral("Please make sure that this file can be written."),
                QMessageBox::Warning, QMessageBox::Ok, QString::fromLatin1(AppTitle));
}

