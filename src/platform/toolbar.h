// SPDX-License-Identifier: GPL-3.0-or-later
// A toolbar whose buttons are addressed by key, with tooltips, pictures
// from an image list in button order, separators between groups, and an
// explicit repaint. A click reports the button's key through ButtonClick,
// as a command from the event loop (commands.h).
//
//   auto* bar = new KeyedToolbar("Toolbar", this);
//   bar->AddButton("DataExit", "Exit Skribbon [Ctrl+E]");
//   bar->AddSeparator();
//   bar->SetImageList(pictures);
//   connect(bar, &KeyedToolbar::ButtonClick, this, &MainWindow::Toolbar_ButtonClick);
#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <map>

class QAction;

class KeyedToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit KeyedToolbar(const QString& name, QWidget* parent = nullptr);

    void AddButton(const QString& Key, const QString& ToolTipText);
    void AddSeparator();
    // Pictures in button order: the first button shows the first picture.
    void SetImageList(const QList<QIcon>& pictures);

    QAction* Button(const QString& Key) const;  // nullptr for an unknown key
    QString ToolTipText(const QString& Key) const;
    bool ButtonEnabled(const QString& Key) const;
    void SetButtonEnabled(const QString& Key, bool enabled);

    // Repaints now, so a state change shows while the user interface
    // thread is busy.
    void Refresh();

signals:
    void ButtonClick(const QString& Key);

private:
    QStringList keys_;
    std::map<QString, QAction*> buttons_;
    bool pendingSeparator_ = false;
};
