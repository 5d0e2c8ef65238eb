// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/globals.h"

#include "build_settings.h"

// Defines the process-wide variables, the strings empty until assigned, and gives out the build
// settings as Qt values.
QString CommandInterpreter;
QString WorkDir;
QString BugBmpExe;
QString CurrentDatabase;
QString TempDatabase;
QString SelectedFile;
bool RunFailed = false;

QString ContactEmail() { return QStringLiteral(SKRIBBON_CONTACT_EMAIL); }
QString ContactName() { return QStringLiteral(SKRIBBON_CONTACT_NAME); }
QString WebPage() { return QStringLiteral(SKRIBBON_WEB_PAGE); }

QChar TriggerLetter() {
    const QString letter = QStringLiteral(SKRIBBON_TRIGGER_LETTER);
    // front() needs a non-empty string, so that is tested first; "quill" would give 'Q'.
    return letter.isEmpty() ? QChar(u'S') : letter.front().toUpper();
}
