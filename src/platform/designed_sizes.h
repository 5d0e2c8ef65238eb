// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' designed sizes and places, as they were drawn: in twips,
// 1440 to the inch. This is the one table of them, and the one place that
// turns them into Qt's device-independent pixels: at the screen's logical
// DPI, 15 twips to the pixel at 96 DPI (96 DPI when there is no screen).
// Everything else measures in pixels; only the stored window placement
// keeps twips, converted with the functions below.
#pragma once
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <cmath>

namespace designed_sizes_detail {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kDefaultDpi = 96.0;

inline QScreen* Screen() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                         : nullptr;
}

inline double Dpi(bool across) {
    QScreen* s = Screen();
    const double dpi = !s ? kDefaultDpi : across ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return dpi > 0 ? dpi : kDefaultDpi;
}

inline int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace designed_sizes_detail

inline int PixelsToTwipsX(int pixels) {
    using namespace designed_sizes_detail;
    return Round(pixels * kTwipsPerInch / Dpi(true));
}
inline int PixelsToTwipsY(int pixels) {
    using namespace designed_sizes_detail;
    return Round(pixels * kTwipsPerInch / Dpi(false));
}
inline int TwipsToPixelsX(int twips) {
    using namespace designed_sizes_detail;
    return Round(twips * Dpi(true) / kTwipsPerInch);
}
inline int TwipsToPixelsY(int twips) {
    using namespace designed_sizes_detail;
    return Round(twips * Dpi(false) / kTwipsPerInch);
}

// A designed width or height alone, in twips.
struct DesignedWidth {
    int twips;
    int pixels() const { return TwipsToPixelsX(twips); }
};
struct DesignedHeight {
    int twips;
    int pixels() const { return TwipsToPixelsY(twips); }
};

// A designed size, in twips; pixels() gives it as Qt measures.
struct DesignedSize {
    int width;
    int height;
    QSize pixels() const { return QSize(TwipsToPixelsX(width), TwipsToPixelsY(height)); }
};

// A designed offset or corner, in twips.
struct DesignedPoint {
    int x;
    int y;
    QPoint pixels() const { return QPoint(TwipsToPixelsX(x), TwipsToPixelsY(y)); }
};

// A designed control: left and top inside its parent, width and height,
// in twips. Each number is converted on its own, so that controls drawn
// edge to edge stay edge to edge in pixels.
struct DesignedRect {
    int left;
    int top;
    int width;
    int height;
    QRect pixels() const {
        return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                     TwipsToPixelsY(height));
    }
    QSize size() const { return pixels().size(); }
};

// The room left around a control inside its parent: what a layout keeps
// as margins to put the control where it was drawn.
inline QMargins RoomAround(const DesignedRect& inside, const DesignedSize& parent) {
    const QRect r = inside.pixels();
    const QSize p = parent.pixels();
    return QMargins(r.left(), r.top(), p.width() - r.right() - 1, p.height() - r.bottom() - 1);
}

namespace Designed {

// The main window's bottom strip, the full width along its bottom edge:
// the status text at the left, the progress bar beside it, the size grip
// near the right. The resize rule measures from the window's outer width
// W: the grip's left is W - kSizeGripFromRight, and the bar is W less the
// text's width less kProgressRest wide (kProgressRestMaximized maximised,
// where there is no grip).
inline constexpr DesignedHeight kBottomStripHeight{270};
inline constexpr DesignedRect kStatusText{0, 0, 4125, 270};
inline constexpr DesignedRect kProgressBar{4155, 30, 0, 240};  // the rule gives its width
inline constexpr DesignedRect kSizeGrip{0, 60, 210, 210};      // the rule gives its left
inline constexpr DesignedWidth kSizeGripFromRight{330};
inline constexpr DesignedWidth kProgressRest{405};
inline constexpr DesignedWidth kProgressRestMaximized{150};

// SetupDialog, the BugBMP location dialog. The frame holds the label, the
// path and the browse button; the places of those three are inside it.
inline constexpr DesignedSize kSetupDialog{4005, 1365};
inline constexpr DesignedRect kSetupFrame{105, 0, 3795, 855};
inline constexpr DesignedRect kSetupLabel{105, 210, 3585, 225};
inline constexpr DesignedRect kSetupPath{105, 420, 3165, 285};
inline constexpr DesignedRect kSetupBrowse{3360, 420, 330, 285};
inline constexpr DesignedRect kSetupOk{105, 945, 3795, 330};

// AboutDialog.
inline constexpr DesignedSize kAboutDialog{3900, 1470};
inline constexpr DesignedRect kAboutIcon{210, 210, 480, 480};
inline constexpr DesignedRect kAboutName{840, 210, 2850, 225};
inline constexpr DesignedRect kAboutLink{840, 450, 2850, 225};
// The licence line fills the room between the icon and the contact,
// beside the OK button.
inline constexpr DesignedRect kAboutLicence{210, 705, 2850, 360};
inline constexpr DesignedRect kAboutMail{210, 1080, 2850, 225};
inline constexpr DesignedRect kAboutOk{3150, 840, 540, 435};

// OwnerDialog, the owner picture.
inline constexpr DesignedSize kOwnerDialog{1695, 1170};
inline constexpr DesignedRect kOwnerPicture{105, 105, 1485, 960};

// Where the About box opens from the main window, and the owner picture
// from the About box: this far below and right of the owner's corner.
inline constexpr DesignedPoint kBoxOffset{60, 345};

// MainWindow: where it opens before any placement is stored, and the
// height of its toolbar.
inline constexpr DesignedRect kMainWindow{3675, 1680, 7920, 4215};
inline constexpr DesignedHeight kToolbarHeight{510};

// ImageWindow. The picture's area; a window as loaded adds this frame to
// it (one cell of the grid), a zoom step this one.
inline constexpr DesignedSize kSketchArea{2430, 2430};
inline constexpr DesignedSize kLoadFrame{120, 405};
inline constexpr DesignedSize kZoomFrame{90, 375};
// The zoom stops once the picture's area is wider than the first or
// narrower than the second.
inline constexpr DesignedWidth kZoomInLimit{12000};
inline constexpr DesignedWidth kZoomOutLimit{1200};

}  // namespace Designed
