// SPDX-License-Identifier: GPL-3.0-or-later
// Menus as item arrays: every item has a fixed Index (gaps allowed), a
// caption ("-" makes it a separator), a shortcut and its own enabled and
// visible flags; one handler per menu receives the Index of the item
// chosen. The menu as a whole has a visible and an enabled state too.
//
//   Menu* m = new Menu("mnuData", "&Database", this);
//   m->AddItem(1, "&Open", QKeySequence("Ctrl+O"));
//   m->AddItem(10, "-");
//   m->Click = [this](int Index) { mnuDataItem_Click(Index); };
//
// A hidden or disabled menu does not run its items, not even by shortcut,
// and a disabled or hidden item never runs. A click or a shortcut runs the
// item as a command (commands.h), once the menu is done with the input. In a caption the first "&"
// marks the access key; any later one is shown as it is, so a path such
// as "&1 /palm/R&D/diddledb.pdb" reads right.

#pragma once
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

class Menu : public QObject {
    Q_OBJECT
public:
    Menu(const QString& Name, const QString& Caption, QWidget* owner);
    ~Menu() override;

    QString Name() const { return name_; }
    // The Qt menu; it belongs to the owner widget.
    QMenu* qmenu() const;
    QAction* menuAction() const;  // what a menu bar shows for this menu

    // Items, in the order added (which is the order shown).
    // More shortcuts may run the same item; the menu shows them only
    // when asked to.
    void AddItem(int Index, const QString& Caption,
                 const QKeySequence& Shortcut = QKeySequence(),
                 const QList<QKeySequence>& MoreShortcuts = {}, bool ShowMore = false);
    // The item's action; nullptr for an unknown Index.
    QAction* Item(int Index) const;

    QString ItemCaption(int Index) const;
    void SetItemCaption(int Index, const QString& Caption);
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool enabled);
    bool ItemVisible(int Index) const;
    void SetItemVisible(int Index, bool visible);
    bool ItemIsSeparator(int Index) const;

    // The menu as a whole.
    QString Caption() const;
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Runs the handler as a click on the item would: only for an enabled,
    // visible item of an enabled, visible menu. Separators do nothing.
    void Choose(int Index);

    // Appends the list of the area's child windows below the items, built
    // anew each time the menu opens; the active one is checked and choosing
    // one activates it.
    void SetWindowList(QMdiArea* area);

    std::function<void(int Index)> Click;

private:
    struct ItemState {
        int index;
        QString caption;
        QKeySequence shortcut;
        QList<QKeySequence> moreShortcuts;
        bool showMore = false;
        bool enabled = true;
        bool visible = true;
    };
    const ItemState* find(int Index) const;
    ItemState* find(int Index);
    QAction* action(int Index) const;
    void build() const;
    QAction* makeAction(const ItemState& item) const;
    std::vector<std::pair<QString, QMdiSubWindow*>> windowList() const;
    void rebuildWindowList();

    QString name_;
    QString caption_;
    QWidget* owner_;
    std::vector<ItemState> items_;
    bool visible_ = true;
    bool enabled_ = true;
    QMdiArea* windowListArea_ = nullptr;
    // The Qt side; actions_ follows items_.
    mutable QPointer<QMenu> menu_;
    mutable std::vector<QAction*> actions_;
    mutable std::vector<QAction*> windowListActions_;
};
