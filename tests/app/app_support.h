// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the start-up tests: a clean settings store, files in
// temporary folders, and the windows that are open.
#pragma once
#include "app/session.h"
#include "mainwindow/main_window.h"
#include "platform/settings.h"
#include "support/program_env.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QWidget>

#include <vector>

namespace apptest {

inline QString Setting(const QString& key) {
    return Settings().text(key);
}

inline void Store(const QString& key, const QString& value) {
    Settings().setText(key, value);
}

inline void ClearSettings() { ClearStoredSettings(); }


inline bool WriteFile(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline std::vector<QWidget*> VisibleWindows() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) out.push_back(w);
    return out;
}

template <class T>
T* VisibleWindow() {
    for (QWidget* w : VisibleWindows())
        if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

// The session of the main window on screen; an empty one while none is.
inline Session ShownSession() {
    const MainWindow* shown = VisibleWindow<MainWindow>();
    return shown ? shown->session() : Session();
}

inline void CloseAllWindows() {
    for (QWidget* w : VisibleWindows()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace apptest
