// The main window against the real settings store of the test's own
// XDG_CONFIG_HOME: a test arranges the store, then loads the window, and
// checks what the window shows and what it wrote. The seam records every
// write to the store as well, so "writes nothing" and the order of the
// writes can be checked.
#pragma once
#include "app/globals.h"
#include "pdbwriter/pdb_writer.h"
#include "mainwindow/form1.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"
#include "support/program_env.h"
#include "support/test_seam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QRect>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <ostream>
#include <memory>
#include <utility>
#include <vector>

class RecordingSeam : public TestSeam {
public:
    std::vector<std::pair<QString, QString>> writes;  // key, value

    void SaveSetting(const QString& appName, const QString& section, const QString& key,
                     const QString& value) override {
        EXPECT_EQ(appName, "Skribbon");
        EXPECT_EQ(section, "Settings");
        writes.emplace_back(key, value);
        Seam::SaveSetting(appName, section, key, value);
    }

    QStringList writtenKeys() const {
        QStringList keys;
        for (const auto& w : writes) keys << w.first;
        return keys;
    }
};

// Placements in twips read as left, top, width, height in messages.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
}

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

inline void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Screen size the tests use: 1600 x 1200 pixels at 15 twips per pixel.
constexpr int kScreenWidth = 24000;
constexpr int kScreenHeight = 18000;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        ClearStoredSettings();
        seam.screenTwips = QSize(kScreenWidth, kScreenHeight);
        guard = std::make_unique<SeamGuard>(&seam);
        UseBuiltTools(tmp.path());
    }

    void TearDown() override {
        if (form) DeleteMainWindow(form.data());
        guard.reset();
    }

    // The main window's load, as the start-up runs it.
    void Load() {
        ShowForm1();
        form = TheForm1();
        seam.writes.clear();  // only what comes after the load is of interest
    }

    // The main window gone and a new one loaded: the next run.
    void Restart() {
        DeleteMainWindow(form.data());
        CurrentDatabase = TempDatabase = SelectedFile = QString();
        Load();
    }

    void Exit() { form->mnuDataItem_Click(21); }
    void CloseBox() { form->close(); }

    QString Path(const QString& rel) const { return tmp.path() + "/" + rel; }

    // A DiddleBug database of `images` sketches at a path of the test.
    QString WriteDatabase(const QString& rel, int images = 2) {
        const QString path = Path(rel);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(fixtures::WriteFile(
            path.toStdString(), fixtures::MakeDiddleBugDB(fixtures::PatternSketches(images))));
        return path;
    }

    QStringList Entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    QStringList RecentCaptions() const {
        QStringList out;
        for (int16_t i = 11; i <= 15; ++i) out << form->mnuData->ItemCaption(i);
        return out;
    }
    std::vector<bool> RecentVisible() const {
        std::vector<bool> out;
        for (int16_t i = 11; i <= 15; ++i) out.push_back(form->mnuData->ItemVisible(i));
        return out;
    }
    QStringList StoredRecent() const {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << Stored("RecDiddleBase_0" + QString::number(n));
        return out;
    }

    QTemporaryDir tmp;
    RecordingSeam seam;
    std::unique_ptr<SeamGuard> guard;
    QPointer<Form1> form;
};
