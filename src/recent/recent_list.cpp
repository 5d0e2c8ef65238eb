// SPDX-License-Identifier: GPL-3.0-or-later
#include "recent/recent_list.h"

#include "platform/settings.h"

#include <QFile>

#include <algorithm>

namespace {

// The longest path the system takes (PATH_MAX on Linux).
constexpr qsizetype kMaxPathBytes = 4096;

// "RecDiddleBase_01" for slot 0, and so on.
QString SlotKey(int slot) { return QStringLiteral("RecDiddleBase_0") + QString::number(slot + 1); }

// A stored path, or "" for one longer than any path can be: it names no
// file, and a caption of megabytes would freeze the menu.
QString StoredPath(const QString& key) {
    const QString value = Settings().text(key);
    return QFile::encodeName(value).size() > kMaxPathBytes ? QString() : value;
}

}  // namespace

RecentList::RecentList() : paths_(kSlots) {}

void RecentList::Load() {
    for (int slot = 0; slot < kSlots; ++slot) paths_[slot] = StoredPath(SlotKey(slot));
}

bool RecentList::Add(const QString& path) {
    if (paths_.contains(path)) return false;
    paths_.removeLast();
    paths_.prepend(path);
    Settings settings;
    for (int slot = 0; slot < kSlots; ++slot) settings.setText(SlotKey(slot), paths_[slot]);
    return true;
}

bool RecentList::IsEmpty() const {
    return std::all_of(paths_.cbegin(), paths_.cend(), [](const QString& p) { return p.isEmpty(); });
}

QString RecentCaption(int slot, const QString& path) {
    return "&" + QString::number(slot + 1) + " " + path;
}

QString StoredLastDatabase() { return StoredPath(QStringLiteral("LastDiddleBase")); }

void StoreLastDatabase(const QString& path) {
    Settings().setText(QStringLiteral("LastDiddleBase"), path);
}
