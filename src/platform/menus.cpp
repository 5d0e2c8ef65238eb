#include "platform/menus.h"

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
    QString tail = caption.mid(first + 1);
    tail.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption.left(first + 1) + tail;
}

// A caption "-" is a separator line; the style would draw its text beside
// the line, so a separator carries none.
void ShowCaption(QAction* a, const QString& caption) {
    const bool separator = caption == QLatin1String("-");
    a->setSeparator(separator);
    a->setText(separator ? QString() : ShownText(caption));
}

}  // namespace

Menu::Menu(const QString& Name, const QString& Caption, QWidget* owner)
    : QObject(owner), name_(Name), menu_(new QMenu(Caption, owner)) {
    menu_->setObjectName(Name);
}

Menu::~Menu() {
    // The QMenu belongs to the owner widget; it may already be gone.
}

QAction* Menu::menuAction() const { return menu_->menuAction(); }

void Menu::AddItem(int16_t Index, const QString& Caption, const QKeySequence& Shortcut) {
    if (items_.count(Index)) return;
    QAction* a = new QAction(menu_);
    a->setObjectName(name_ + "Item(" + QString::number(Index) + ")");
    a->setShortcut(Shortcut);
    // A window's shortcuts belong to the window whose menu bar shows them.
    a->setShortcutContext(Qt::WindowShortcut);
    ShowCaption(a, Caption);
    connect(a, &QAction::triggered, this, [this, Index] { Choose(Index); });
    // Window list entries stay at the bottom.
    QAction* before = windowListActions_.empty() ? nullptr : windowListActions_.front();
    menu_->insertAction(before, a);
    items_[Index] = a;
    itemEnabled_[Index] = true;
    itemCaption_[Index] = Caption;
    order_.push_back(Index);
}

bool Menu::HasItem(int16_t Index) const { return items_.count(Index) != 0; }

std::vector<int16_t> Menu::Indices() const { return order_; }

QAction* Menu::Item(int16_t Index) const {
    auto it = items_.find(Index);
    return it == items_.end() ? nullptr : it->second;
}

QString Menu::ItemCaption(int16_t Index) const {
    auto it = itemCaption_.find(Index);
    return it == itemCaption_.end() ? QString() : it->second;
}

void Menu::SetItemCaption(int16_t Index, const QString& Caption) {
    QAction* a = Item(Index);
    if (!a) return;
    itemCaption_[Index] = Caption;
    ShowCaption(a, Caption);
}

QKeySequence Menu::ItemShortcut(int16_t Index) const {
    QAction* a = Item(Index);
    return a ? a->shortcut() : QKeySequence();
}

bool Menu::ItemEnabled(int16_t Index) const {
    auto it = itemEnabled_.find(Index);
    return it != itemEnabled_.end() && it->second;
}

void Menu::SetItemEnabled(int16_t Index, bool enabled) {
    QAction* a = Item(Index);
    if (!a) return;
    itemEnabled_[Index] = enabled;
    a->setEnabled(enabled);
}

bool Menu::ItemVisible(int16_t Index) const {
    QAction* a = Item(Index);
    return a && a->isVisible();
}

void Menu::SetItemVisible(int16_t Index, bool visible) {
    if (QAction* a = Item(Index)) a->setVisible(visible);
}

bool Menu::ItemIsSeparator(int16_t Index) const {
    QAction* a = Item(Index);
    return a && a->isSeparator();
}

QString Menu::Caption() const { return menu_->title(); }
bool Menu::Visible() const { return menu_->menuAction()->isVisible(); }
void Menu::SetVisible(bool visible) { menu_->menuAction()->setVisible(visible); }
bool Menu::Enabled() const { return enabled_; }
void Menu::SetEnabled(bool enabled) {
    enabled_ = enabled;
    menu_->menuAction()->setEnabled(enabled);
}

void Menu::Choose(int16_t Index) {
    QAction* a = Item(Index);
    if (!a || a->isSeparator() || !ItemEnabled(Index) || !a->isVisible()) return;
    // Qt keeps the shortcuts of a hidden or disabled menu alive; the
    // menu's own state decides here.
    if (!Visible() || !Enabled()) return;
    if (Click) Click(Index);
}

void Menu::SetWindowList(QMdiArea* area) {
    windowListArea_ = area;
    connect(menu_, &QMenu::aboutToShow, this, &Menu::rebuildWindowList);
}

QStringList Menu::WindowListCaptions() {
    rebuildWindowList();
    QStringList out;
    for (QAction* a : windowListActions_)
        if (!a->isSeparator()) out << a->text();
    return out;
}

void Menu::rebuildWindowList() {
    for (QAction* a : windowListActions_) {
        menu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    if (!windowListArea_) return;
    const QList<QMdiSubWindow*> windows = windowListArea_->subWindowList();
    if (windows.isEmpty()) return;
    QAction* sep = new QAction(menu_);
    sep->setSeparator(true);
    menu_->addAction(sep);
    windowListActions_.push_back(sep);
    QMdiSubWindow* current = windowListArea_->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QString title = w->windowTitle();
        title.replace("&", "&&");
        QAction* a = new QAction((n < 10 ? "&" : QString()) + QString::number(n) + " " + title,
                                 menu_);
        a->setCheckable(true);
        a->setChecked(w == current);
        QMdiArea* area = windowListArea_;
        connect(a, &QAction::triggered, this, [area, w] {
            if (area->subWindowList().contains(w)) area->setActiveSubWindow(w);
        });
        menu_->addAction(a);
        windowListActions_.push_back(a);
    }
}
