// The five most recent databases and the last database. The list is the
// captions of the Database items 11 to 15: "&1 " to "&5 " followed by the
// path, the prefix alone for an empty slot. The captions are the list;
// the settings store keeps a copy of it.
#include "app/command_table.h"
#include "mainwindow/form1.h"

#include "app/globals.h"
#include "mainwindow/command_states.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/settings.h"
#include "platform/statusbar.h"
#include "platform/wildcard.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kPlaceholder = QStringLiteral("Recent Databases");

constexpr int kFirstEntry = DataItem::FirstRecent;
constexpr int kLastEntry = DataItem::LastRecent;

// The longest path the system takes (PATH_MAX on Linux).
constexpr qsizetype kMaxPathBytes = 4096;

QString App() { return QString::fromLatin1(AppTitle); }

// "&1 " for the item of entry 1 (item 11), and so on.
QString Prefix(int Index) { return "&" + QString::number(Index - 10) + " "; }

// "RecDiddleBase_01" for the item of entry 1, and so on.
QString EntryKey(int Index) {
    return QStringLiteral("RecDiddleBase_0") + QString::number(Index - 10);
}

// A stored path, or "" for one longer than any path can be: it names no
// file, and a caption of megabytes would freeze the menu.
QString StoredPath(const QString& key) {
    const QString value = GetSetting(App(), kSection, key, QString());
    return QFile::encodeName(value).size() > kMaxPathBytes ? QString() : value;
}

bool IsEmptySlot(const QString& caption) { return Like(caption, QStringLiteral("&[12345] ")); }

QString EntryPath(const Menu& menu, int Index) { return menu.ItemCaption(Index).mid(3); }

void ShowFilledSlots(Menu& menu) {
    for (int i = kFirstEntry; i <= kLastEntry; ++i)
        menu.SetItemVisible(i, !IsEmptySlot(menu.ItemCaption(i)));
}

}  // namespace

void Form1::LoadRecentList() {
    bool allEmpty = true;
    for (int i = kFirstEntry; i <= kLastEntry; ++i) {
        const QString caption = Prefix(i) + StoredPath(EntryKey(i));
        mnuData->SetItemCaption(i, caption);
        if (caption != Prefix(i)) allEmpty = false;
    }
    if (allEmpty) {
        mnuData->SetItemCaption(kFirstEntry, kPlaceholder);
        mnuData->SetItemEnabled(kFirstEntry, false);
        mnuData->SetItemVisible(kFirstEntry, true);
        for (int i = kFirstEntry + 1; i <= kLastEntry; ++i) mnuData->SetItemVisible(i, false);
        return;
    }
    // A gap between filled slots (only an edited store makes one) is hidden.
    ShowFilledSlots(*mnuData);
}

void Form1::RestoreLastDatabase() {
    CurrentDatabase = StoredPath(QStringLiteral("LastDiddleBase"));
    if (!CurrentDatabase.isEmpty() && !Dir(CurrentDatabase, Lookup::WithHidden).isEmpty()) {
        setWindowTitle(App() + " - [" + CurrentDatabase + "]");
        StatusBar->SetSimpleText(QString());
        return;
    }
    // Nothing to view; the stored value stays as it is.
    EnterNoDatabaseState(this);
    StatusBar->SetSimpleText(QStringLiteral("Please choose a Diddle or DiddleBug database."));
}

void Form1::UpdateRecentList() {
    bool listed = false;
    for (int i = kFirstEntry; i <= kLastEntry; ++i)
        if (EntryPath(*mnuData, i) == CurrentDatabase) listed = true;

    // A database already listed keeps its place.
    if (!listed) {
        if (mnuData->ItemCaption(kFirstEntry) == kPlaceholder) {
            mnuData->SetItemCaption(kFirstEntry, Prefix(kFirstEntry));
            mnuData->SetItemEnabled(kFirstEntry, true);
        }
        // From the bottom up, so each entry moves before it is overwritten.
        for (int i = kLastEntry; i > kFirstEntry; --i)
            mnuData->SetItemCaption(i, Prefix(i) + EntryPath(*mnuData, i - 1));
        mnuData->SetItemCaption(kFirstEntry, Prefix(kFirstEntry) + CurrentDatabase);
        ShowFilledSlots(*mnuData);
        for (int i = kFirstEntry; i <= kLastEntry; ++i)
            SaveSetting(App(), kSection, EntryKey(i), EntryPath(*mnuData, i));
    }
    SaveSetting(App(), kSection, QStringLiteral("LastDiddleBase"), CurrentDatabase);
}
