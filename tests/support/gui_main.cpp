// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for the Qt suites: every test program runs offscreen with its
// own HOME, XDG_CONFIG_HOME and TEMP, so no test sees the user's settings
// or another test's work directory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir root(QDir::tempPath() + "/skribbon-test-XXXXXX");
    if (!root.isValid()) return 2;
    const QString home = root.path() + "/home";
    const QString config = root.path() + "/config";
    const QString temp = root.path() + "/temp";
    QDir().mkpath(home);
    QDir().mkpath(config);
    QDir().mkpath(temp);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root.path() + "/runtime").toUtf8());
    QDir().mkpath(root.path() + "/runtime");
    QFile::setPermissions(root.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TEMP", temp.toUtf8());
    qputenv("TMPDIR", temp.toUtf8());
    qunsetenv("COMSPEC");

    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
