// SPDX-License-Identifier: GPL-3.0-or-later
// The five most recent databases, as the settings store keeps them: slot
// 0 is the latest; an empty slot is "" and keeps its place. The list is
// data: the Database menus are made from it, never read back.
#pragma once
#include <QString>
#include <QStringList>

class RecentList {
public:
    static constexpr int kSlots = 5;

    RecentList();

    // Reads the five slots from the store.
    void Load();
    // Puts path at the head and stores all five slots. A path already
    // listed keeps its place: nothing changes and false is returned.
    bool Add(const QString& path);
    bool IsEmpty() const;
    const QStringList& Paths() const { return paths_; }

private:
    QStringList paths_;
};

// "&1 path" for slot 0, and so on; an empty slot is the prefix alone.
QString RecentCaption(int slot, const QString& path);

// The last database as stored, and storing it.
QString StoredLastDatabase();
void StoreLastDatabase(const QString& path);
