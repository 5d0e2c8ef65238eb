// SPDX-License-Identifier: GPL-3.0-or-later
// Text against a wildcard pattern: "*" any run (also none), "?" any one
// character, "#" one digit, "[list]" one character of the list ("[!list]"
// one character not in it, "a-z" ranges). Letter case counts; the whole
// text must match.
#pragma once
#include <QString>

bool Like(const QString& text, const QString& pattern);

// File-name matching of a look-up or a deletion: only "*" and "?" are
// special. Letter case counts, as on the Linux file system.
bool NameMatches(const QString& name, const QString& pattern);
