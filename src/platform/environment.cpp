// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"

#include "platform/seam.h"

#include <QDir>

#include <initializer_list>

namespace {

QString FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = seam().GetEnv(QString::fromLatin1(name));
        if (!value.isEmpty()) return value;
    }
    return QString();
}

}  // namespace

QString TempFolder() {
    const QString temp = FirstSet({"TEMP", "TMPDIR", "XDG_RUNTIME_DIR"});
    if (temp.isEmpty()) return QStringLiteral("/tmp");
    // Read once at start-up, where the current folder is still the one
    // the program was started in.
    return temp.startsWith(QLatin1Char('/')) ? temp : QDir::currentPath() + QLatin1Char('/') + temp;
}

QString CommandInterpreterPath() {
    const QString comspec = FirstSet({"COMSPEC"});
    if (!comspec.isEmpty()) return comspec;
    const QString dir = seam().ExecutableDir();
    return dir.isEmpty() ? QStringLiteral("skribbon-cmd") : dir + QStringLiteral("/skribbon-cmd");
}
