// SPDX-License-Identifier: GPL-3.0-or-later
// Finding sketches by what a person types: a word of a name or of a note,
// whatever its letter case and accents ("cafe" finds "Café", "HARBOUR"
// finds "harbour"), line breaks and runs of blanks counting as one blank.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The text as it is compared: accents dropped, case folded, blanks
// collapsed.
QString SearchForm(const QString& text);

// The numbers (from 1) of the sketches whose name or note holds the
// query, in order; none for an empty query. names and notes are by
// number - 1 and may be shorter than count.
QList<int> MatchingSketches(const QString& query, int count, const QStringList& names,
                            const QStringList& notes);
