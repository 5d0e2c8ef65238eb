// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against the real settings store of the test's own
// XDG_CONFIG_HOME: a test arranges the store, then loads the window, and
// checks what the window shows and what it wrote. The seam records every
// write to the store as well, so "writes nothing" and the order of the
// writes can be checked.
#pragma once
#include "platform/designed_sizes.h"
#include "support/main_window_test.h"

#include <QFile>
#include <QRect>
#include <QSize>

#include <ostream>
#include <vector>

// Placements in twips read as left, top, width, height in messages.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
}

inline void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

// Screen size the tests use: 1600 x 1200 pixels at 15 twips per pixel.
constexpr int kScreenWidth = 24000;
constexpr int kScreenHeight = 18000;

class SettingsTest : public MainWindowTest {
protected:
    void SetUp() override {
        seam.screenSize = QSize(TwipsToPixelsX(kScreenWidth), TwipsToPixelsY(kScreenHeight));
        MainWindowTest::SetUp();
    }

    // The load, of which only what comes after is of interest.
    void Load() {
        MainWindowTest::Load();
        seam.writes.clear();
    }

    // The main window gone and a new one loaded: the next run.
    void Restart() {
        DeleteMainWindow(form.data());
        Load();
    }

    void Exit() { Press(form, "actionExit"); }
    void CloseBox() { form->close(); }

    QStringList RecentCaptions() const {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << Caption(form, RecentAction(n));
        return out;
    }
    std::vector<bool> RecentVisible() const {
        std::vector<bool> out;
        for (int n = 1; n <= 5; ++n) out.push_back(Shown(form, RecentAction(n)));
        return out;
    }
    static QStringList StoredRecent() {
        QStringList out;
        for (int n = 1; n <= 5; ++n) out << Stored("RecDiddleBase_0" + QString::number(n));
        return out;
    }
};
