// The program as a person meets it: the main window loaded from a settings
// store the test arranges, the real converter and interpreter, and real
// message boxes and file dialogs, driven by a Person in the event loop.
#pragma once
#include "app/globals.h"
#include "pdbwriter/pdb_writer.h"
#include "gallery/frmimage.h"
#include "mainwindow/form1.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "platform/twips.h"
#include "scenarios/person.h"
#include "support/image_windows.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The toolbar button a person clicks.
inline std::function<QWidget*()> ToolbarButton(Form1* form, const QString& key) {
    QPointer<Form1> f = form;
    return [f, key]() -> QWidget* {
        return f ? f->Toolbar->widgetForAction(f->Toolbar->Button(key)) : nullptr;
    };
}

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ClearStoredSettings();
        seam.realBoxes = true;
        seam.realDialogs = true;
        guard = std::make_unique<SeamGuard>(&seam);
        UseBuiltTools(tmp.path());
    }

    void TearDown() override {
        if (form) DeleteMainWindow(form.data());
        guard.reset();
    }

    QString Path(const QString& rel) const { return tmp.path() + "/" + rel; }

    // A DiddleBug database of count pattern sketches at rel.
    QString Database(const QString& rel, int count) {
        const QString path = Path(rel);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(
            path.toStdString(), fixtures::MakeDiddleBugDB(fixtures::PatternSketches(count))));
        return path;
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
        {
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Skribbon", "Skribbon");
            store.beginGroup("Settings");
            for (int i = 0; i < recent.size(); ++i)
                store.setValue(QString("RecDiddleBase_0%1").arg(i + 1), recent[i]);
            if (!last.isEmpty()) store.setValue("LastDiddleBase", last);
        }
        ShowForm1();
        form = TheForm1();
        const QSize want(TwipsToPixelsX(7700), TwipsToPixelsY(5700));
        for (int i = 0; i < 5 && form->mdiArea()->viewport()->size() != want; ++i) {
            form->resize(form->size() + (want - form->mdiArea()->viewport()->size()));
            QApplication::processEvents();
        }
        form->activateWindow();
        QApplication::setActiveWindow(form);
    }

    std::vector<frmImage*> Images() const { return ImageWindows(form); }
    QStringList Captions() const { return ImageCaptions(form); }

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
            if (form->ButtonEnabled(key) != enabled) return false;
        return true;
    }

    // The images of a shown set: loaded, with the image windows' menus in
    // the bar and the image commands on.
    void ExpectSetShown(int first, int last, int count) const {
        EXPECT_EQ(Captions(), SetCaptions(first, last, count));
        EXPECT_EQ(BarMenus(), QStringList({"&Database", "&Image", "&Tools", "&Window", "&Help"}));
        EXPECT_TRUE(ButtonsEnabled(kImageCommands, true));
    }

    QTemporaryDir tmp;
    TestSeam seam;
    std::unique_ptr<SeamGuard> guard;
    QPointer<Form1> form;
};
