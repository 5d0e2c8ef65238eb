// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/sketch_search.h"

// Query and texts both pass through here, so case, accents and spacing do not count: " Café  Noir
// " becomes "cafe noir".
QString SearchForm(const QString& text) {
    // Decomposed, a letter with an accent is the letter and a mark.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // A space waits for the next character, so none is left at either end.
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out.toCaseFolded();
}

QList<int> MatchingSketches(const QString& query, int count, const QStringList& names,
                            const QStringList& notes) {
    const QString wanted = SearchForm(query);
    QList<int> found;
    // Every text contains the empty string, so a blank query would match all sketches.
    if (wanted.isEmpty()) return found;
    for (int n = 1; n <= count; ++n) {
        // Past a list's end value() gives "", which matches nothing.
        if (SearchForm(names.value(n - 1)).contains(wanted) || SearchForm(notes.value(n - 1)).contains(wanted))
            found << n;
    }
    return found;
}
