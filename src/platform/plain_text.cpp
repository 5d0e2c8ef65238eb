// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/plain_text.h"

#include <QTextDocument>

namespace {
const QString kPlaceholder = QStringLiteral("[*]");
}

QString PlainToolTip(const QString& text) {
    if (text.isEmpty()) return text;
    return QStringLiteral("<qt>") + Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) +
           QStringLiteral("</qt>");
}

QString PlainTitle(const QString& text) {
    QString title = text;
    // Qt shows a doubled mark as one literal mark, so "a[*]b" has to go in as "a[*][*]b".
    return title.replace(kPlaceholder, kPlaceholder + kPlaceholder);
}

QString ShownTitle(const QString& title) {
    QString text = title;
    // Undoes the doubling of PlainTitle, "a[*][*]b" back to "a[*]b"; a mark that stands single is
    // left as it is.
    return text.replace(kPlaceholder + kPlaceholder, kPlaceholder);
}

QString PlainMenuText(const QString& text) {
    QString shown = text;
    return shown.replace(QLatin1Char('&'), QLatin1String("&&"));
}
