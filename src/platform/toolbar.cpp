// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolbar.h"

#include "platform/commands.h"

#include <QAction>

KeyedToolbar::KeyedToolbar(const QString& name, QWidget* parent) : QToolBar(name, parent) {
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The bar is always shown; no context menu to hide it.
    toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void KeyedToolbar::AddButton(const QString& Key, const QString& ToolTipText) {
    // A key given again changes nothing: the first button keeps its tooltip, and a waiting
    // separator goes on waiting.
    if (buttons_.count(Key)) return;
    // The line is drawn only when a button follows it, so the bar never ends in a separator.
    if (pendingSeparator_) {
        addSeparator();
        pendingSeparator_ = false;
    }
    QAction* a = addAction(Key);
    a->setObjectName(Key);
    a->setToolTip(ToolTipText);
    // The button is done with the click before its command runs; a command
    // before it may have disabled the button meanwhile.
    connect(a, &QAction::triggered, this, [this, Key, a] {
        Commands::Post(this, [this, Key, a] {
            if (a->isEnabled()) emit ButtonClick(Key);
        });
    });
    buttons_[Key] = a;
    // The map sorts by key, so this list alone remembers the order of the buttons.
    keys_ << Key;
}

void KeyedToolbar::AddSeparator() {
    // Before the first button this does nothing, and several calls in a row give one line.
    if (!keys_.isEmpty()) pendingSeparator_ = true;
}

void KeyedToolbar::SetImageList(const QList<QIcon>& pictures) {
    // Stops at the shorter list. Separators take no picture: the button after one gets the next
    // picture.
    for (int i = 0; i < keys_.size() && i < pictures.size(); ++i)
        buttons_[keys_[i]]->setIcon(pictures[i]);
}

QAction* KeyedToolbar::Button(const QString& Key) const {
    auto it = buttons_.find(Key);
    return it == buttons_.end() ? nullptr : it->second;
}

QString KeyedToolbar::ToolTipText(const QString& Key) const {
    QAction* a = Button(Key);
    return a ? a->toolTip() : QString();
}

bool KeyedToolbar::ButtonEnabled(const QString& Key) const {
    // An unknown key counts as disabled.
    QAction* a = Button(Key);
    return a && a->isEnabled();
}

void KeyedToolbar::SetButtonEnabled(const QString& Key, bool enabled) {
    // An unknown key is passed over silently.
    if (QAction* a = Button(Key)) a->setEnabled(enabled);
}

void KeyedToolbar::Refresh() { repaint(); }
