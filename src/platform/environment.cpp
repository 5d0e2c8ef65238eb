// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/environment.h"

#include "platform/seam.h"

#include <QDir>

namespace {

QString FirstSet(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const QString value = seam().GetEnv(QString::fromLatin1(name));
        if (!value.isEmpty()) return value;
    }
    return QString();
}

}  // namespace

QString Environ(const QString& name) {
    if (name.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) {
        const QString temp = FirstSet({"TEMP", "TMPDIR", "XDG_RUNTIME_DIR"});
        if (temp.isEmpty()) return QStringLiteral("/tmp");
        // The program changes its current folder later; a relative folder
        // is made whole against the current one, which at start-up, where
        // the work directory is formed, is where the program started.
        return temp.startsWith(QLatin1Char('/')) ? temp : QDir::currentPath() + "/" + temp;
    }
    if (name.compare(QLatin1String("COMSPEC"), Qt::CaseInsensitive) == 0) {
        const QString comspec = FirstSet({"COMSPEC"});
        if (!comspec.isEmpty()) return comspec;
        const QString dir = seam().ExecutableDir();
        return dir.isEmpty() ? QStringLiteral("skribbon-cmd") : dir + QStringLiteral("/skribbon-cmd");
    }
    return seam().GetEnv(name);
}
