// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings: the one section "Settings" of the per-user
// store (QSettings, native format, user scope, "Skribbon" as organisation
// and application). Every value is stored as text. Writes go through the
// seam, so tests see each one.
#pragma once
#include <QSettings>
#include <QString>

#include <optional>

class Settings {
public:
    Settings();

    // The stored text of key, fallback when none is stored.
    QString text(const QString& key, const QString& fallback = QString()) const;
    // The stored value of key as a finite number; none for text that is
    // no number, so an edited store cannot throw anything out of range.
    std::optional<double> number(const QString& key) const;

    void setText(const QString& key, const QString& value);
    void setNumber(const QString& key, qint64 value);

    // Whether the store can be written, and the file it lives in.
    bool isWritable() const;
    QString fileName() const;

private:
    QSettings store_;
};
