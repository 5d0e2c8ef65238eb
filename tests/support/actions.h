// SPDX-License-Identifier: GPL-3.0-or-later
// The commands as a person meets them: the main window's shared actions by
// their object names ("actionOpenDatabase"), the menus the bar shows, the
// toolbar's buttons and the window list. An image window's commands are
// the shared ones while it is the active window, so a test that presses or
// reads one "in" an image window makes that window the active one first,
// as a click on it would.
#pragma once
#include "app/command_table.h"
#include "gallery/image_window.h"
#include "mainwindow/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

inline MainWindow* MainOf(const QWidget* w) {
    for (QWidget* p = const_cast<QWidget*>(w); p; p = p->parentWidget())
        if (auto* m = qobject_cast<MainWindow*>(p)) return m;
    return nullptr;
}

// An image window becomes the active one, as a click on it makes it.
inline void MakeActive(const QWidget* w) {
    auto* image = qobject_cast<const ImageWindow*>(w);
    if (!image) return;
    if (QMdiArea* area = image->mdiArea()) area->setActiveSubWindow(const_cast<ImageWindow*>(image));
}

// The action of that name; a failure when the main window has none.
inline QAction* Action(const QWidget* w, const QString& name) {
    MainWindow* main = MainOf(w);
    QAction* a = main ? main->findChild<QAction*>(name, Qt::FindDirectChildrenOnly) : nullptr;
    EXPECT_TRUE(a) << "no action " << name.toStdString();
    return a;
}

// The command as its menu item offers it: on (shown and enabled).
inline bool On(const QWidget* w, const QString& name) {
    MakeActive(w);
    QAction* a = Action(w, name);
    return a && a->isEnabled() && a->isVisible();
}
inline bool Shown(const QWidget* w, const QString& name) {
    MakeActive(w);
    QAction* a = Action(w, name);
    return a && a->isVisible();
}

// Chooses the command as a click on its item or button does: nothing
// where it is off.
inline void Press(const QWidget* w, const QString& name) {
    MakeActive(w);
    QAction* a = Action(w, name);
    if (a && a->isVisible()) a->trigger();
}

// What the item reads, its access key marked by the first "&".
inline QString Caption(const QWidget* w, const QString& name) {
    QAction* a = Action(w, name);
    if (!a) return QString();
    QString text = a->text().section(QLatin1Char('\t'), 0, 0);
    const qsizetype first = text.indexOf(QLatin1Char('&'));
    if (first < 0) return text;
    return text.left(first + 1) + text.mid(first + 1).replace(QLatin1String("&&"), QLatin1String("&"));
}

// The entry n of the recent list, n from 1.
inline QString RecentAction(int n) { return "actionOpenRecent" + QString::number(n); }

// The toolbar's button of the command, as it shows.
inline bool ButtonOn(const MainWindow* form, const QString& name) {
    QAction* a = Action(form, name);
    QWidget* button = a ? form->toolBar()->widgetForAction(a) : nullptr;
    EXPECT_TRUE(button) << "no button " << name.toStdString();
    return button && button->isEnabled();
}

// The toolbar's buttons, left to right, by their actions' names.
inline QStringList ToolbarNames(const QToolBar* bar) {
    QStringList out;
    for (const QAction* a : bar->actions())
        if (!a->isSeparator()) out << a->objectName();
    return out;
}

// A menu as the window shows it: the main window's own, or an image
// window's (made the active one).
inline QMenu* MenuOf(const QWidget* w, MenuKind kind) {
    MakeActive(w);
    MainWindow* main = MainOf(w);
    if (!main) return nullptr;
    const bool image = qobject_cast<const ImageWindow*>(w) != nullptr;
    QString name = MenuName(kind);
    if (image && kind == MenuKind::Tools) name = "menuImageTools";
    if (image && kind == MenuKind::Window) name = "menuImageWindow";
    auto* m = main->findChild<QMenu*>(name);
    EXPECT_TRUE(m) << "no menu " << name.toStdString();
    return m;
}
// Whether the menu shows and opens: an image window's as the bar shows it
// while it is active; the main window's own as the bar shows it once no
// image window is active.
inline MenuState MenuStateFor(const QWidget* w, MenuKind kind) {
    if (auto* main = qobject_cast<const MainWindow*>(w)) {
        ProgramState state = main->state();
        state.imageWindowActive = false;
        return MenuStateOf(kind, InMainWindow, state);
    }
    QMenu* m = MenuOf(w, kind);
    if (!m) return {false, false};
    return {m->menuAction()->isVisible(), m->menuAction()->isEnabled()};
}
inline bool MenuVisible(const QWidget* w, MenuKind kind) { return MenuStateFor(w, kind).visible; }
inline bool MenuOn(const QWidget* w, MenuKind kind) { return MenuStateFor(w, kind).enabled; }

// The captions of the menus the bar shows now, in order.
inline QStringList MenusInBar(const MainWindow* form) {
    QStringList out;
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible()) out << a->text();
    return out;
}

// A menu's items in order: the actions' names, "-" for a line; the window
// list below the items is left out.
inline QStringList ItemNames(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        if (a->actionGroup()) continue;
        out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    }
    return out;
}

// The window list as the Window menu shows it when it opens: the active
// window's entry is checked.
inline QStringList WindowListCaptions(const MainWindow* form) {
    QMenu* m = form->findChild<QMenu*>("menuImageWindow");
    emit m->aboutToShow();
    QStringList out;
    for (const QAction* a : form->windowList()->actions())
        if (!a->isSeparator()) out << a->text();
    return out;
}

// A click on the command's toolbar button.
inline void ClickButton(const MainWindow* form, const QString& name) {
    QAction* a = Action(form, name);
    if (QWidget* button = a ? form->toolBar()->widgetForAction(a) : nullptr)
        QTest::mouseClick(button, Qt::LeftButton);
}
