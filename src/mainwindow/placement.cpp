// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's placement: its outer geometry, applied once the window
// is framed, and the placement in the settings store, restored at load and
// saved on Exit only. The store keeps every size and position in twips of
// the outer window (frame included), the screen's top-left corner being
// 0, 0; they are converted here and nowhere else.
#include "mainwindow/main_window.h"

#include "app/build_info.h"
#include "platform/designed_sizes.h"
#include "platform/seam.h"
#include "platform/settings.h"

#include <QRect>
#include <QShowEvent>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <utility>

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

QRect TwipsToPixels(const QRect& twips) {
    return QRect(TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y()), TwipsToPixelsX(twips.width()),
                 TwipsToPixelsY(twips.height()));
}

QRect PixelsToTwips(const QRect& pixels) {
    return QRect(PixelsToTwipsX(pixels.x()), PixelsToTwipsY(pixels.y()), PixelsToTwipsX(pixels.width()),
                 PixelsToTwipsY(pixels.height()));
}

void StoreNormalPlacement(Settings& settings, const QRect& outer) {
    const QRect twips = PixelsToTwips(outer);
    settings.setNumber(QStringLiteral("WindowWidth"), twips.width());
    settings.setNumber(QStringLiteral("WindowHeight"), twips.height());
    settings.setNumber(QStringLiteral("WindowTop"), twips.top());
    settings.setNumber(QStringLiteral("WindowLeft"), twips.left());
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
    const QRect available = PixelsToTwips(seam().AvailableScreen());
    const int width = std::max(static_cast<int>(kMinWidth), available.width() * 2 / 3);
    const int height = std::max(static_cast<int>(kMinHeight), available.height() * 2 / 3);
    QRect placement(0, 0, std::min(width, available.width()), std::min(height, available.height()));
    placement.moveCenter(available.center());
    return placement;
}

}  // namespace

void MainWindow::setOuterGeometry(const QRect& outer) {
    // The frame's own size is known once the window is shown.
    if (!isVisible()) pendingGeometry_ = outer;
    applyOuterGeometry(outer);
}

void MainWindow::applyOuterGeometry(const QRect& outer) {
    // Outer sizes: take off what the window frame adds.
    const int dx = frameGeometry().width() - width();
    const int dy = frameGeometry().height() - height();
    int x = outer.x(), y = outer.y();
    int w = std::max(1, outer.width() - dx);
    int h = std::max(1, outer.height() - dy);
    // Qt keeps the window as large as its menus, toolbar and status strip
    // need. Made larger than asked, it still ends where asked (inside the
    // screen, for a restored placement) and starts further up or left.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    if (w < least.width()) {
        x = std::max(0, x - (least.width() - w));
        w = least.width();
    }
    if (h < least.height()) {
        y = std::max(0, y - (least.height() - h));
        h = least.height();
    }
    move(x, y);
    resize(w, h);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (pendingGeometry_ && !event->spontaneous() && windowState() == Qt::WindowNoState) {
        applyOuterGeometry(*pendingGeometry_);
        // A window manager adds its frame only after the window is mapped;
        // until then the outer size cannot be told from the inner one.
        if (frameGeometry().size() != geometry().size()) pendingGeometry_.reset();
    }
}

void MainWindow::applyPendingOnceFramed() {
    if (!pendingGeometry_ || !isVisible()) return;
    if (frameGeometry().size() == geometry().size()) return;
    // Shown maximised, the placement waits for the first restore: the
    // restored window has its outer size too, not that size inside a frame.
    if (windowState() != Qt::WindowNoState) return;
    applyOuterGeometry(*std::exchange(pendingGeometry_, std::nullopt));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    applyPendingOnceFramed();
}

void MainWindow::RestorePlacement() {
    QString state = Settings().text(QStringLiteral("WindowState"));
    if (state.isEmpty() && !PlacementStored()) {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        setOuterGeometry(TwipsToPixels(FirstPlacement()));
        return;
    }
    if (state.isEmpty()) state = QStringLiteral("Normal");
    if (state == QLatin1String("Maximized")) {
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    if (state != QLatin1String("Normal")) return;  // the designed placement stays

    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    double width = ReadNumber(QStringLiteral("WindowWidth"), kMinWidth);
    double height = ReadNumber(QStringLiteral("WindowHeight"), kMinHeight);
    if (width < kMinWidth) width = kMinWidth;
    if (height < kMinHeight) height = kMinHeight;

    const QSize pixels = seam().ScreenSize();
    const QSize screen(PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height()));
    double top = ReadNumber(QStringLiteral("WindowTop"), screen.height() / 2.0 - height / 2);
    double left = ReadNumber(QStringLiteral("WindowLeft"), screen.width() / 2.0 - width / 2);
    FitAxis(top, height, screen.height());
    FitAxis(left, width, screen.width());

    setOuterGeometry(TwipsToPixels(QRect(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                                         static_cast<int>(std::lround(width)),
                                         static_cast<int>(std::lround(height)))));
}

void MainWindow::SavePlacement() {
    Settings settings;
    // Full screen is no placement of its own: the one before it is saved.
    if (isFullScreen() && beforeFullScreen_) {
        const Placement& before = *beforeFullScreen_;
        settings.setText(QStringLiteral("WindowState"),
                         before.maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
        if (!before.maximized) StoreNormalPlacement(settings, before.outer);
        return;
    }
    if (isMaximized()) {
        settings.setText(QStringLiteral("WindowState"), QStringLiteral("Maximized"));
        return;
    }
    // Normal or minimised: the four numbers as the platform reports them.
    settings.setText(QStringLiteral("WindowState"), QStringLiteral("Normal"));
    StoreNormalPlacement(settings, frameGeometry());
}
