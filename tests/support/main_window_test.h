// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under test: an empty settings store, the seam of the
// test installed, the built converter and interpreter, and a folder of the
// test's own for the work directory and the databases. A fixture loads the
// window when its tests need it; the tear-down deletes it and puts back the
// current folder and the default locale that a test may have changed.
#pragma once
#include "app/session.h"
#include "gallery/image_window.h"
#include "mainwindow/main_window.h"
#include "pdbwriter/pdb_writer.h"
#include "platform/files.h"
#include "platform/statusbar.h"
#include "platform/designed_sizes.h"
#include "startup/program.h"
#include "support/bottom_strip.h"
#include "support/actions.h"
#include "support/image_windows.h"
#include "support/actions.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The store exactly as the program addresses it.
inline std::unique_ptr<QSettings> Store() {
    auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                         "Skribbon", "Skribbon");
    s->beginGroup("Settings");
    return s;
}

inline void Arrange(const std::map<QString, QString>& values) {
    auto s = Store();
    for (const auto& [key, value] : values) s->setValue(key, value);
    s->sync();
}

inline QString Stored(const QString& key) { return Store()->value(key, "<absent>").toString(); }

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        startDir = QDir::currentPath();
        ClearStoredSettings();
        guard = std::make_unique<SeamGuard>(&seam);
        start = BuiltToolsSession(tmp.path());
    }

    void TearDown() override {
        if (form) DeleteMainWindow(form.data());
        guard.reset();
        QDir::setCurrent(startDir);
        QLocale::setDefault(locale);
    }

    // The main window's load, as the start-up runs it, with the session
    // the test prepared.
    void Load() {
        program.showMainWindow(start);
        TakeForm();
    }

    // The session the window under test works on; before the load, the one
    // it will start with.
    Session& session() { return form ? form->session() : start; }
    const Session& session() const { return form ? form->session() : start; }

    // The main window as a test holds it, once the event loop has run what
    // the load left for it, with every status text it shows from then on.
    void TakeForm() {
        form = program.mainWindow();
        QCoreApplication::processEvents();  // as the event loop would before a command
        QObject::connect(Strip(form), &StatusBar::textSet, form.data(),
                         [this](const QString& t) { statuses << t; });
    }

    QString Path(const QString& rel) const { return tmp.path() + "/" + rel; }

    // A file of bytes at a path of the test (an absolute path as it is).
    QString WriteDatabase(const QString& where, const std::vector<uint8_t>& bytes) {
        const QString path = QDir::isAbsolutePath(where) ? where : Path(where);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(path.toStdString(), bytes)) << path.toStdString();
        return path;
    }

    // A DiddleBug database of these sketches, or of `count` pattern sketches.
    QString Database(const QString& where, const std::vector<fixtures::Sketch>& sketches) {
        return WriteDatabase(where, fixtures::MakeDiddleBugDB(sketches));
    }
    QString Database(const QString& where, int count = 2) {
        return Database(where, fixtures::PatternSketches(count));
    }

    // A shell script standing in for the converter.
    QString WriteConverter(const QByteArray& script) {
        const QString path = Path("standin/bugbmp.exe");
        QDir().mkpath(Path("standin"));
        QFile s(path);
        EXPECT_TRUE(s.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        s.write(script);
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static QStringList Entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QStringList WorkDirFiles() const { return Entries(session().workDir()); }

    // The images 1 to n hold exactly the pictures of the sketches.
    void ExpectImages(const std::vector<fixtures::Sketch>& sketches) const {
        for (size_t n = 1; n <= sketches.size(); ++n) {
            int w = 0, h = 0;
            std::vector<uint8_t> bits;
            const QString image = session().workDir() + "/" + QString::number(n) + ".bmp";
            ASSERT_TRUE(fixtures::ReadBmp(image.toStdString(), w, h, bits)) << image.toStdString();
            EXPECT_TRUE(bits == sketches[n - 1].bitmap) << "image " << n;
        }
    }

    // Sizes the main window so that its inner area is as close to the
    // given twips as whole pixels allow.
    void SetInnerSize(int widthTwips, int heightTwips) {
        const QSize want(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            const QSize have = form->mdiArea()->viewport()->size();
            if (have == want) return;
            form->resize(form->size() + (want - have));
        }
        QApplication::processEvents();
        ASSERT_EQ(form->mdiArea()->viewport()->size(), want) << "inner area";
    }

    std::vector<ImageWindow*> Images() const { return ImageWindows(form); }
    QStringList Captions() const { return ImageCaptions(form); }

    // What every failure exit of an extraction leaves.
    void ExpectFailureState() const {
        EXPECT_FALSE(On(form, "actionViewDatabase")) << "View item";
        EXPECT_FALSE(MenuOn(form, MenuKind::Tools)) << "Tools menu";
        EXPECT_TRUE(ButtonOn(form, "actionOpenDatabase"));
        EXPECT_TRUE(ButtonOn(form, "actionExit"));
        for (const QString& key : kAllButDataExit) {
            if (key == "actionOpenDatabase") continue;
            EXPECT_FALSE(ButtonOn(form, key)) << key.toStdString();
        }
        EXPECT_TRUE(On(form, "actionOpenDatabase")) << "Open item";
        EXPECT_TRUE(On(form, "actionExit")) << "Exit item";
    }

    void ExpectImageCommands(bool enabled) const {
        for (const QString& key : kImageCommands)
            EXPECT_EQ(ButtonOn(form, key), enabled) << key.toStdString();
    }

    QTemporaryDir tmp;
    QString startDir;
    QLocale locale;
    Session start;
    TestSeam seam;
    std::unique_ptr<SeamGuard> guard;
    // What main() makes: it owns the main window.
    Program program;
    QPointer<MainWindow> form;
    QStringList statuses;
};
