// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menus.h"

#include "platform/commands.h"
#include "platform/plain_text.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QWidget>

namespace {

// The text Qt shows for a caption: the first "&" stays the access key,
// later ones are doubled so they show as themselves.
QString ShownText(const QString& caption) {
    const qsizetype first = caption.indexOf(QLatin1Char('&'));
    if (first < 0) return caption;
    // Captions must come unescaped. "&1 R&D" is split after its first "&"; the tail "1 R&D"
    // becomes "1 R&&D", giving "&1 R&&D". A caption already holding "&&" would gain a third.
    QString tail = caption.mid(first + 1);
    tail.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption.left(first + 1) + tail;
}

// A caption "-" is a separator line; the style would draw its text beside
// the line, so a separator carries none. Text after a tab is what the menu
// shows for the keys, in place of the first shortcut alone.
void ShowCaption(QAction* a, const QString& caption, const QList<QKeySequence>& shownKeys = {}) {
    const bool separator = caption == QLatin1String("-");
    a->setSeparator(separator);
    QString text = separator ? QString() : ShownText(caption);
    if (!separator && !shownKeys.isEmpty())
        text += QLatin1Char('\t') + QKeySequence::listToString(shownKeys, QKeySequence::NativeText);
    a->setText(text);
}

// An empty result means no tab text, which leaves Qt to show the shortcut itself; otherwise the
// main shortcut comes first, then the others in their given order.
QList<QKeySequence> ShownKeys(const QKeySequence& shortcut, const QList<QKeySequence>& more, bool showMore) {
    if (!showMore) return {};
    QList<QKeySequence> keys;
    if (!shortcut.isEmpty()) keys << shortcut;
    return keys << more;
}

}  // namespace

Menu::Menu(const QString& Name, const QString& Caption, QWidget* owner)
    : QObject(owner), name_(Name), caption_(Caption), owner_(owner) {
    // items_ is still empty here, so this creates a bare QMenu; AddItem then extends items_ and
    // the menu together.
    build();
}

Menu::~Menu() {
    // The QMenu belongs to the owner widget; it may already be gone.
}

const Menu::ItemState* Menu::find(int Index) const {
    for (const ItemState& item : items_)
        if (item.index == Index) return &item;
    return nullptr;
}

Menu::ItemState* Menu::find(int Index) {
    // as_const picks the const overload; without it this function would call itself without end.
    return const_cast<ItemState*>(std::as_const(*this).find(Index));
}

// actions_ runs parallel to items_: with items 1 and 10 added, Index 10 is found at position 1 and
// gives actions_[1]. The actions are children of the QMenu and die with it, so menu_ is tested
// before any stored pointer is handed out.
QAction* Menu::action(int Index) const {
    if (!menu_) return nullptr;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].index == Index) return actions_[i];
    return nullptr;
}

QMenu* Menu::qmenu() const { return menu_; }

QAction* Menu::menuAction() const { return qmenu()->menuAction(); }

QAction* Menu::makeAction(const ItemState& item) const {
    QAction* a = new QAction(menu_);
    a->setObjectName(name_ + "Item(" + QString::number(item.index) + ")");
    QList<QKeySequence> shortcuts;
    if (!item.shortcut.isEmpty()) shortcuts << item.shortcut;
    shortcuts << item.moreShortcuts;
    // The main shortcut has to be first: Qt shows the first of the list beside the item when its
    // text has no tab part.
    a->setShortcuts(shortcuts);
    // A window's shortcuts belong to the window whose menu bar shows them.
    a->setShortcutContext(Qt::WindowShortcut);
    ShowCaption(a, item.caption, ShownKeys(item.shortcut, item.moreShortcuts, item.showMore));
    a->setEnabled(item.enabled);
    a->setVisible(item.visible);
    auto* self = const_cast<Menu*>(this);
    // Copied out because the lambda outlives item, a reference into items_ that a later AddItem
    // may invalidate by growing the vector.
    const int Index = item.index;
    // The menu is done with the key or the click before the item runs.
    connect(a, &QAction::triggered, self, [self, Index] {
        Commands::Post(self, [self, Index] { self->Choose(Index); });
    });
    return a;
}

void Menu::build() const {
    menu_ = new QMenu(caption_, owner_);
    menu_->setObjectName(name_);
    menu_->menuAction()->setVisible(visible_);
    menu_->menuAction()->setEnabled(enabled_);
    actions_.clear();
    windowListActions_.clear();
    for (const ItemState& item : items_) {
        QAction* a = makeAction(item);
        menu_->addAction(a);
        actions_.push_back(a);
    }
    if (windowListArea_) {
        auto* self = const_cast<Menu*>(this);
        connect(menu_, &QMenu::aboutToShow, self, &Menu::rebuildWindowList);
    }
}

void Menu::AddItem(int Index, const QString& Caption, const QKeySequence& Shortcut,
                   const QList<QKeySequence>& MoreShortcuts, bool ShowMore) {
    // A duplicate Index is ignored and the first item keeps its place, so find has at most one
    // match.
    if (find(Index)) return;
    items_.push_back(ItemState{Index, Caption, Shortcut, MoreShortcuts, ShowMore});
    if (!menu_) return;
    QAction* a = makeAction(items_.back());
    // Window list entries stay at the bottom.
    QAction* before = windowListActions_.empty() ? nullptr : windowListActions_.front();
    menu_->insertAction(before, a);
    actions_.push_back(a);
}


QAction* Menu::Item(int Index) const { return action(Index); }

QString Menu::ItemCaption(int Index) const {
    const ItemState* item = find(Index);
    return item ? item->caption : QString();
}

void Menu::SetItemCaption(int Index, const QString& Caption) {
    ItemState* item = find(Index);
    if (!item) return;
    item->caption = Caption;
    // The shown keys are passed again because setText replaces the whole text, tab part included.
    // A caption of "-" turns the item into a separator, any other turns it back.
    if (QAction* a = action(Index))
        ShowCaption(a, Caption, ShownKeys(item->shortcut, item->moreShortcuts, item->showMore));
}

bool Menu::ItemEnabled(int Index) const {
    const ItemState* item = find(Index);
    return item && item->enabled;
}

void Menu::SetItemEnabled(int Index, bool enabled) {
    ItemState* item = find(Index);
    if (!item) return;
    // The getters and Choose read this stored flag, not the QAction, which is only brought in line
    // with it.
    item->enabled = enabled;
    if (QAction* a = action(Index)) a->setEnabled(enabled);
}

bool Menu::ItemVisible(int Index) const {
    const ItemState* item = find(Index);
    return item && item->visible;
}

void Menu::SetItemVisible(int Index, bool visible) {
    ItemState* item = find(Index);
    if (!item) return;
    item->visible = visible;
    if (QAction* a = action(Index)) a->setVisible(visible);
}

bool Menu::ItemIsSeparator(int Index) const {
    const ItemState* item = find(Index);
    return item && item->caption == QLatin1String("-");
}

QString Menu::Caption() const { return caption_; }
bool Menu::Visible() const { return visible_; }
void Menu::SetVisible(bool visible) {
    visible_ = visible;
    if (menu_) menu_->menuAction()->setVisible(visible);
}
bool Menu::Enabled() const { return enabled_; }
void Menu::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (menu_) menu_->menuAction()->setEnabled(enabled);
}

void Menu::Choose(int Index) {
    const ItemState* item = find(Index);
    // Code may call Choose directly, without going through the QAction, so the item's flags are
    // tested here too.
    if (!item || ItemIsSeparator(Index) || !item->enabled || !item->visible) return;
    // Qt keeps the shortcuts of a hidden or disabled menu alive; the
    // menu's own state decides here.
    if (!Visible() || !Enabled()) return;
    if (Click) Commands::Run(this, [this, Index] { Click(Index); });
}

void Menu::SetWindowList(QMdiArea* area) {
    windowListArea_ = area;
    if (menu_) connect(menu_, &QMenu::aboutToShow, this, &Menu::rebuildWindowList);
}

std::vector<std::pair<QString, QMdiSubWindow*>> Menu::windowList() const {
    std::vector<std::pair<QString, QMdiSubWindow*>> out;
    if (!windowListArea_) return out;
    int n = 0;
    for (QMdiSubWindow* w : windowListArea_->subWindowList()) {
        ++n;
        // A file name is shown as it is: no access key, no dropped "[*]".
        const QString title = PlainMenuText(ShownTitle(w->windowTitle()));
        // Only 1 to 9 get an access key, being single digits: a third window titled Data gives "&3
        // Data", a tenth "10 Data".
        out.emplace_back((n < 10 ? "&" : QString()) + QString::number(n) + " " + title, w);
    }
    return out;
}

void Menu::rebuildWindowList() {
    if (!menu_) return;
    for (QAction* a : windowListActions_) {
        // removeAction only detaches the entry; without deleteLater the old ones would pile up as
        // children of menu_ each time it opens.
        menu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const auto entries = windowList();
    // Returning here leaves no lone separator at the bottom. Past this point windowListArea_ is
    // set, since windowList gives nothing without an area.
    if (entries.empty()) return;
    QAction* sep = new QAction(menu_);
    sep->setSeparator(true);
    menu_->addAction(sep);
    windowListActions_.push_back(sep);
    QMdiSubWindow* current = windowListArea_->currentSubWindow();
    for (const auto& [caption, w] : entries) {
        QAction* a = new QAction(caption, menu_);
        a->setCheckable(true);
        a->setChecked(w == current);
        QMdiArea* area = windowListArea_;
        QMdiSubWindow* window = w;
        connect(a, &QAction::triggered, this, [this, area, window] {
            Commands::Post(this, [area, window] {
                // The window may be gone by the time the command runs, so its pointer is first
                // only compared with the area's present list and used when found there.
                if (area->subWindowList().contains(window)) area->setActiveSubWindow(window);
            });
        });
        menu_->addAction(a);
        windowListActions_.push_back(a);
    }
}
