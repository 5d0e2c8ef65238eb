// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement in the settings store: restored at load,
// saved on Exit only. Every size and position is in twips of the outer
// window (frame included), the screen's top-left corner being 0, 0.
#include "mainwindow/main_window.h"

#include "app/build_info.h"
#include "platform/designed_sizes.h"
#include "platform/seam.h"
#include "platform/settings.h"

#include <QSize>

#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinWidth = 8040;
constexpr double kMinHeight = 6030;

// A stored placement number; text that is no finite number reads as the
// key's default, so an edited store cannot throw the window anywhere.
double ReadNumber(const QString& key, double defaultValue) {
    return Settings().number(key).value_or(defaultValue);
}

// One axis of the placement: no edge before the screen's, the far edge
// not beyond it. An edge that lies at or past the far side of the screen
// would leave no window at all; it is then placed as if none were stored.
void FitAxis(double& start, double& length, double screen) {
    if (start < 0) start = 0;
    if (start >= screen && screen > 0) {
        start = screen / 2 - length / 2;
        if (start < 0) start = 0;
    }
    if (start + length > screen) length = screen - start;
}

bool PlacementStored() {
    const Settings settings;
    for (const char* key : {"WindowWidth", "WindowHeight", "WindowTop", "WindowLeft"})
        if (!settings.text(QString::fromLatin1(key)).isEmpty()) return true;
    return false;
}

// Where no placement is stored yet: two thirds of the screen that windows
// may take, centred in it.
QRect FirstPlacement() {
    const QRect pixels = seam().AvailableScreen();
    const QRect available(PixelsToTwipsX(pixels.x()), PixelsToTwipsY(pixels.y()),
                          PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height()));
    const int width = std::max(static_cast<int>(kMinWidth), available.width() * 2 / 3);
    const int height = std::max(static_cast<int>(kMinHeight), available.height() * 2 / 3);
    QRect placement(0, 0, std::min(width, available.width()), std::min(height, available.height()));
    placement.moveCenter(available.center());
    return placement;
}

}  // namespace

void MainWindow::RestorePlacement() {
    QString state = Settings().text(QStringLiteral("WindowState"));
    if (state.isEmpty() && !PlacementStored()) {
        SetWindowState(Qt::WindowNoState);
        const QRect first = FirstPlacement();
        Move(first.left(), first.top(), first.width(), first.height());
        return;
    }
    if (state.isEmpty()) state = QStringLiteral("Normal");
    if (state == QLatin1String("Maximized")) {
        SetWindowState(Qt::WindowMaximized);
        return;
    }
    if (state != QLatin1String("Normal")) return;  // the designed placement stays

    SetWindowState(Qt::WindowNoState);
    double width = ReadNumber(QStringLiteral("WindowWidth"), kMinWidth);
    double height = ReadNumber(QStringLiteral("WindowHeight"), kMinHeight);
    if (width < kMinWidth) width = kMinWidth;
    if (height < kMinHeight) height = kMinHeight;

    const QSize screen = ScreenSizeTwips();
    double top = ReadNumber(QStringLiteral("WindowTop"), screen.height() / 2.0 - height / 2);
    double left = ReadNumber(QStringLiteral("WindowLeft"), screen.width() / 2.0 - width / 2);
    FitAxis(top, height, screen.height());
    FitAxis(left, width, screen.width());

    Move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
         static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
}

void MainWindow::SavePlacement() {
    Settings settings;
    // Full screen is no placement of its own: the one before it is saved.
    if (isFullScreen() && beforeFullScreen_) {
        const Placement& before = *beforeFullScreen_;
        settings.setText(QStringLiteral("WindowState"),
                         before.maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
        if (before.maximized) return;
        settings.setNumber(QStringLiteral("WindowWidth"), before.twips.width());
        settings.setNumber(QStringLiteral("WindowHeight"), before.twips.height());
        settings.setNumber(QStringLiteral("WindowTop"), before.twips.top());
        settings.setNumber(QStringLiteral("WindowLeft"), before.twips.left());
        return;
    }
    if (WindowState() == Qt::WindowMaximized) {
        settings.setText(QStringLiteral("WindowState"), QStringLiteral("Maximized"));
        return;
    }
    // Normal or minimised: the four numbers as the platform reports them.
    settings.setText(QStringLiteral("WindowState"), QStringLiteral("Normal"));
    settings.setNumber(QStringLiteral("WindowWidth"), Width());
    settings.setNumber(QStringLiteral("WindowHeight"), Height());
    settings.setNumber(QStringLiteral("WindowTop"), Top());
    settings.setNumber(QStringLiteral("WindowLeft"), Left());
}
