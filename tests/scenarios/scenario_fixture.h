// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a person meets it: the main window loaded from a settings
// store the test arranges, the real converter and interpreter, and real
// message boxes and file dialogs, driven by a Person in the event loop.
#pragma once
#include "scenarios/person.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>

// The toolbar button a person clicks.
inline std::function<QWidget*()> ToolbarButton(MainWindow* form, const QString& key) {
    QPointer<MainWindow> f = form;
    return [f, key]() -> QWidget* {
        return f ? f->toolBar()->widgetForAction(f->findChild<QAction*>(key)) : nullptr;
    };
}

class ScenarioTest : public MainWindowTest {
protected:
    void SetUp() override {
        seam.realBoxes = true;
        seam.realDialogs = true;
        MainWindowTest::SetUp();
    }

    // A file under a database's name that holds no database.
    QString NotADatabase(const QString& rel) {
        const QString path = Path(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("these are my shopping notes, not sketches\n");
        return path;
    }

    // Starts the main window with the recent list (most recent first) and
    // the last database in the store, as an earlier session left them; its
    // inner area holds 3 x 2 image windows.
    void Start(const QStringList& recent, const QString& last = QString()) {
        std::map<QString, QString> stored;
        for (int i = 0; i < recent.size(); ++i)
            stored[QString("RecDiddleBase_0%1").arg(i + 1)] = recent[i];
        if (!last.isEmpty()) stored["LastDiddleBase"] = last;
        Arrange(stored);
        Load();
        SetInnerSize(7700, 5700);
        form->activateWindow();
        QApplication::setActiveWindow(form);
    }

    // For WaitUntil: images first to last of count are the windows shown.
    std::function<bool()> SetIsShown(int first, int last, int count) const {
        return [this, first, last, count] { return Captions() == SetCaptions(first, last, count); };
    }

    // Database > View by its shortcut, until the first set of the last
    // database (count sketches) is shown.
    Person& ViewFirstSet(Person& p, int count) {
        return p.Press(form, Qt::Key_V, Qt::ControlModifier)
            .WaitUntil("the first set", SetIsShown(1, std::min(6, count), count));
    }

    // The menus the bar shows, by caption ("&Database", ...).
    QStringList BarMenus() const {
        QStringList out;
        for (QAction* a : form->menuBar()->actions())
            if (a->isVisible()) out << a->text();
        return out;
    }

    bool ButtonsEnabled(const QStringList& keys, bool enabled) const {
        for (const QString& key : keys)
            if (ButtonOn(form, key) != enabled) return false;
        return true;
    }

    // The images of a shown set: loaded, with the image windows' menus in
    // the bar and the image commands on.
    void ExpectSetShown(int first, int last, int count) const {
        EXPECT_EQ(Captions(), SetCaptions(first, last, count));
        EXPECT_EQ(BarMenus(), QStringList({"&Database", "&Image", "&Tools", "&Window", "&Help"}));
        ExpectImageCommands(true);
    }
};
