// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name and what the build was configured with.
#pragma once
#include "build_settings.h"

#include <QChar>
#include <QString>

inline constexpr const char* AppTitle = "Skribbon";

inline QString ContactEmail() { return QStringLiteral(SKRIBBON_CONTACT_EMAIL); }
inline QString ContactName() { return QStringLiteral(SKRIBBON_CONTACT_NAME); }
inline QString WebPage() { return QStringLiteral(SKRIBBON_WEB_PAGE); }

// The letter of the owner picture's trigger, upper case; S when unset.
inline QChar TriggerLetter() {
    const QString letter = QStringLiteral(SKRIBBON_TRIGGER_LETTER);
    return letter.isEmpty() ? QChar(u'S') : letter.front().toUpper();
}
