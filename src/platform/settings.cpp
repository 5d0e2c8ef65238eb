// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include "platform/seam.h"

#include <cmath>

namespace {
const QString kProgram = QStringLiteral("Skribbon");
const QString kSection = QStringLiteral("Settings");
}  // namespace

Settings::Settings() : store_(QSettings::NativeFormat, QSettings::UserScope, kProgram, kProgram) {
    // The group stays open as long as the object lives, so keys are given without the section: "x"
    // is stored as "Settings/x". Writes through the seam rely on this too, as they get this same
    // store.
    store_.beginGroup(kSection);
}

QString Settings::text(const QString& key, const QString& fallback) const {
    return store_.value(key, fallback).toString();
}

std::optional<double> Settings::number(const QString& key) const {
    bool ok = false;
    const double value = text(key).trimmed().toDouble(&ok);
    // A missing key reads as "", which fails to parse; "inf" and "nan" do parse, so they need the
    // separate check.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

void Settings::setText(const QString& key, const QString& value) {
    seam().WriteSetting(store_, key, value);
}

void Settings::setNumber(const QString& key, qint64 value) { setText(key, QString::number(value)); }

bool Settings::isWritable() const { return store_.isWritable(); }

QString Settings::fileName() const { return store_.fileName(); }
