// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/pictures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <optional>
#include <initializer_list>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Colours are plain values and may be made before the application object exists; pixmaps may not.
const QColor kOutline(40, 40, 40);
const QColor kTitle(10, 36, 106);
const QColor kFolderBack(214, 160, 30);
const QColor kFolderFront(250, 206, 80);
const QColor kSky(150, 200, 250);
const QColor kGrass(60, 150, 60);
const QColor kArrow(30, 140, 40);
const QColor kBlue(40, 90, 200);

// Drawings use a grid of `grid` units; each size is drawn on its own so it
// stays sharp.
QIcon MakeIcon(const Drawing& draw, int grid, std::initializer_list<int> sizes) {
    const int base = grid;
    QIcon icon;
    for (int size : sizes) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // With a grid of 24, a size of 48 scales by 2, so a pen one unit wide becomes two pixels
        // wide.
        p.scale(double(size) / base, double(size) / base);
        draw(p);
        // The painter must let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// An icon drawn at a size only when that size is asked for: the window
// icon offers five sizes, and most programs' windows use one or two.
class DrawnIconEngine : public QIconEngine {
public:
    // Nothing is drawn here; the sizes are only what availableSizes reports.
    DrawnIconEngine(Drawing draw, int grid, QList<QSize> sizes)
        : draw_(std::move(draw)), grid_(grid), sizes_(std::move(sizes)) {}
    // The copy starts with no finished drawings and makes its own when asked.
    QIconEngine* clone() const override { return new DrawnIconEngine(draw_, grid_, sizes_); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
    // Any size is granted, not just the listed ones: a request for 20 x 20 gets a drawing made at
    // 20 x 20.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // An empty size would give a null pixmap, on which no painter can start.
        if (size.isEmpty()) return QPixmap();
        // Width in the upper 32 bits, height in the lower: 16 x 16 gives 16 * 2^32 + 16. Both are
        // positive after the test above, so the height cannot spill into the width.
        const qint64 key = (qint64(size.width()) << 32) | size.height();
        auto it = drawn_.find(key);
        if (it == drawn_.end()) {
            QPixmap pm(size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(double(size.width()) / grid_, double(size.height()) / grid_);
            draw_(p);
            p.end();
            it = drawn_.insert(key, pm);
        }
        // Only the normal look is kept; the others are derived from it at each call. Without an
        // application there is no style to ask, so the normal look serves for every mode.
        if (mode == QIcon::Normal || !qApp) return *it;
        // Disabled, active and selected looks as the style makes them.
        QStyleOption option;
        // The style takes its colours for the changed look from this palette.
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, *it, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The rectangle is in logical units, the drawing in device pixels: at a ratio of 2, a 16 x
        // 16 rectangle is filled from a 32 x 32 pixmap and stays sharp.
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

private:
    Drawing draw_;
    int grid_;
    QList<QSize> sizes_;
    // Finished drawings in the normal look, one for each size asked for.
    QHash<qint64, QPixmap> drawn_;
};

// An icon that is made when it is first measured or drawn.
class OnDemandIconEngine : public QIconEngine {
public:
    explicit OnDemandIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}
    QIconEngine* clone() const override {
        // A picture already made goes along with the copy. A copy taken earlier calls make_ for
        // itself on first use.
        auto* copy = new OnDemandIconEngine(make_);
        copy->made_ = made_;
        return copy;
    }
    // Answered without making the picture, since asking the real icon would load it just for this
    // test. It stays false even if the picture turns out empty.
    bool isNull() override { return false; }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The ratio of 1.0 makes size mean device pixels; without it QIcon would apply the
        // application's own ratio on top.
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // The size arrives in device pixels while QIcon expects logical ones: 32 x 32 at scale 2
        // is asked for as 16 x 16 at ratio 2, which is 32 pixels again.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon& icon() {
        // The optional tells "not made yet" from "made but empty", so an empty result is not tried
        // again each time.
        if (!made_) made_ = make_();
        return *made_;
    }

    std::function<QIcon()> make_;
    std::optional<QIcon> made_;
};

// Pictures every bar or window asks for as it is made, and that few are
// ever shown: the bars' overflow arrows, an image window's own picture
// before it is given the program's, and the pictures of its system menu.
bool MadeOnDemand(QStyle::StandardPixmap picture) {
    switch (picture) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
        return true;
    default:
        return false;
    }
}

// The style's own pictures, those above made on first use, and once: every
// image window asks for the same four, and reading them cost more than the
// rest of making the window.
class PicturesOnDemandStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override {
        // All other pictures keep the full option and widget and are made at once.
        if (!MadeOnDemand(picture)) return QProxyStyle::standardIcon(picture, option, widget);
        // An arrow points by the option's direction; what else the option
        // names (the widget, its state) does not outlive the call.
        QStyleOption direction;
        // With no option, the application's layout direction decides.
        if (option) direction.direction = option->direction;
        else direction.direction = QGuiApplication::layoutDirection();
        // The direction, 0 or 1, sits below the picture number, so picture n has the keys n * 256
        // and n * 256 + 1 and its two arrows are kept apart.
        const qint64 key = (qint64(picture) << 8) | direction.direction;
        auto it = made_.find(key);
        if (it == made_.end()) {
            // Icons handed out can outlive the style; the guarded pointer then turns null and the
            // picture is an empty icon instead of a call into a deleted object.
            const QPointer<const QStyle> style(baseStyle());
            // Copies of one QIcon share its engine, so the picture is read
            // once for all who asked.
            it = made_.insert(key, QIcon(new OnDemandIconEngine([style, picture, direction] {
                // Asks the base style directly; this style's own standardIcon would return the
                // very icon that is being made.
                return style ? style->standardIcon(picture, &direction) : QIcon();
            })));
        }
        return *it;
    }

private:
    // Mutable because standardIcon is const yet fills it on first use.
    mutable QHash<qint64, QIcon> made_;
};

// The width is in grid units, so lines grow with the icon.
QPen Pen(const QColor& c, double width = 1.0) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A child window: white body, dark title bar.
void Window(QPainter& p, const QRectF& r) {
    p.setPen(Pen(kOutline));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kTitle);
    // The inset of 0.5 is half the outline's width, which keeps the bar inside the frame: for a
    // window at 1.5, 1.5 and 12 wide, it runs from x 2 to 13 and from y 2 to 5.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 3));
}

// A small landscape: sky, sun and a hill in a frame.
void Picture(QPainter& p, const QRectF& r) {
    p.setPen(Pen(kOutline));
    p.setBrush(kSky);
    p.drawRect(r);
    // The clip keeps the hill off the frame. It must be undone at the end, or an arrow drawn next
    // by the caller would be cut off too.
    p.save();
    p.setClipRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 0));
    // Sun and hill are measured in tenths of the width, so the height of the frame does not change
    // their shape: 21 units wide gives 2.1 a step.
    const double s = r.width() / 10;
    p.drawEllipse(QPointF(r.left() + 3 * s, r.top() + 3 * s), 1.5 * s, 1.5 * s);
    p.setBrush(kGrass);
    QPainterPath hill;
    hill.moveTo(r.left(), r.bottom());
    hill.lineTo(r.left(), r.bottom() - 2 * s);
    // The middle point only pulls the curve. Halfway along, the hill is 0.25 * 2 + 0.5 * 7 + 0.25
    // * 2.5, about 4.6 steps high, not 7.
    hill.quadTo(r.left() + 4 * s, r.bottom() - 7 * s, r.right(), r.bottom() - 2.5 * s);
    hill.lineTo(r.right(), r.bottom());
    hill.closeSubpath();
    p.drawPath(hill);
    p.restore();
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c) {
    p.setPen(Pen(c, 2.5));
    p.drawLine(from, to);
    // Runs from the tip back to the tail, so both barbs start at the tip; setLength and setAngle
    // leave the first point where it is.
    const QLineF line(to, from);
    QLineF a = line, b = line;
    a.setLength(5);
    b.setLength(5);
    // For an arrow pointing right the line back has angle 180, and the barbs lie at 215 and 145.
    a.setAngle(line.angle() + 35);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

void Magnifier(QPainter& p, bool plus) {
    // The handle comes first, so the lens covers its rounded inner end.
    p.setPen(Pen(QColor(110, 70, 30), 3.5));
    p.drawLine(QPointF(15, 15), QPointF(21.5, 21.5));
    p.setPen(Pen(kOutline, 1.6));
    p.setBrush(QColor(215, 235, 255));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(Pen(kBlue, 2.2));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    // The minus is drawn in both cases; this stroke makes it a plus.
    if (plus) p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

void Triangles(QPainter& p, bool right) {
    p.setPen(Pen(QColor(20, 50, 130)));
    p.setBrush(kBlue);
    // Two triangles 9 units apart. The left-pointing pair mirrors the right-pointing one about x
    // 12: 3 + x becomes 21 - x.
    for (double x : {0.0, 9.0}) {
        QPolygonF t;
        if (right) t << QPointF(3 + x, 5) << QPointF(11 + x, 12) << QPointF(3 + x, 19);
        else t << QPointF(21 - x, 5) << QPointF(13 - x, 12) << QPointF(21 - x, 19);
        p.drawPolygon(t);
    }
}

void DrawExit(QPainter& p) {
    // An open door and the way out.
    p.setPen(Pen(kOutline));
    // Drawn from back to front: the dark opening, the door leaf over its left part, the knob, then
    // the arrow.
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(3.5, 2.5, 10, 19));
    p.setBrush(QColor(160, 95, 40));
    QPolygonF door;
    door << QPointF(3.5, 2.5) << QPointF(9.5, 4.5) << QPointF(9.5, 23) << QPointF(3.5, 21.5);
    p.drawPolygon(door);
    p.setBrush(QColor(255, 210, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(8.2, 13), 0.9, 0.9);
    // Arrow sets its own pen, so the NoPen left by the knob does not hide it.
    Arrow(p, QPointF(12, 12), QPointF(22, 12), kArrow);
}

void DrawOpenFolder(QPainter& p) {
    p.setPen(Pen(QColor(120, 80, 10)));
    p.setBrush(kFolderBack);
    QPolygonF back;
    back << QPointF(1.5, 5.5) << QPointF(8, 5.5) << QPointF(10, 7.5) << QPointF(19.5, 7.5)
         << QPointF(19.5, 19.5) << QPointF(1.5, 19.5);
    p.drawPolygon(back);
    // The sheet goes between the back and the front of the folder, so the front hides its lower
    // edge.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 4.5, 12, 8));
    p.setBrush(kFolderFront);
    QPolygonF front;
    front << QPointF(5.5, 11.5) << QPointF(23, 11.5) << QPointF(19.5, 19.5) << QPointF(1.5, 19.5);
    p.drawPolygon(front);
}

void DrawEye(QPainter& p) {
    QPainterPath eye;
    eye.moveTo(1, 12);
    // The lids reach only half way to their control points at y 0 and 24, to y 6 and 18. The iris,
    // from 7 to 17, just fits between them.
    eye.quadTo(12, 0, 23, 12);
    eye.quadTo(12, 24, 1, 12);
    p.setPen(Pen(kOutline, 1.4));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 200));
    p.drawEllipse(QPointF(12, 12), 5, 5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(12, 12), 2.4, 2.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13.6, 10.4), 1.1, 1.1);
}

void DrawViewImage(QPainter& p) { Picture(p, QRectF(1.5, 3.5, 21, 17)); }

void DrawOpenImage(QPainter& p) {
    Picture(p, QRectF(1.5, 8.5, 14, 13));
    // After the picture, since the arrow starts on top of it.
    Arrow(p, QPointF(12, 12), QPointF(22, 2), kArrow);
}

void DrawPrinter(QPainter& p) {
    p.setPen(Pen(kOutline));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 1.5, 11, 8));
    p.setBrush(QColor(170, 170, 175));
    // The body covers the lower edge of the sheet behind it; the printed sheet is drawn later and
    // lies in front.
    p.drawRoundedRect(QRectF(1.5, 8.5, 21, 9), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 14.5, 13, 8));
    p.setPen(Pen(QColor(120, 120, 120)));
    p.drawLine(QPointF(7.5, 17.5), QPointF(16.5, 17.5));
    p.drawLine(QPointF(7.5, 20), QPointF(14, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QPointF(19, 11.5), 1.1, 1.1);
}

void DrawFloppy(QPainter& p) {
    p.setPen(Pen(QColor(15, 30, 90)));
    p.setBrush(kBlue);
    QPolygonF disk;
    // The step from 19, 2.5 to 21.5, 5 is the disk's cut corner.
    disk << QPointF(2.5, 2.5) << QPointF(19, 2.5) << QPointF(21.5, 5) << QPointF(21.5, 21.5)
         << QPointF(2.5, 21.5);
    p.drawPolygon(disk);
    p.setBrush(QColor(200, 205, 210));
    p.drawRect(QRectF(6.5, 2.5, 10, 6));
    p.setBrush(QColor(40, 60, 120));
    p.drawRect(QRectF(12.5, 3.5, 2.5, 4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 12.5, 13, 9));
    p.setPen(Pen(QColor(150, 150, 150)));
    p.drawLine(QPointF(7.5, 15.5), QPointF(16.5, 15.5));
    p.drawLine(QPointF(7.5, 18.5), QPointF(16.5, 18.5));
}

void DrawLoadImage(QPainter& p) {
    // A page holding one picture, and the arrow that brings it in.
    p.setPen(Pen(kOutline));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(8.5, 1.5) << QPointF(18.5, 1.5) << QPointF(22.5, 5.5) << QPointF(22.5, 22.5)
         << QPointF(8.5, 22.5);
    p.drawPolygon(page);
    // These two lines close the cut corner into a folded one.
    p.drawLine(QPointF(18.5, 1.5), QPointF(18.5, 5.5));
    p.drawLine(QPointF(18.5, 5.5), QPointF(22.5, 5.5));
    Picture(p, QRectF(10.5, 9.5, 10, 10));
    Arrow(p, QPointF(4, 2), QPointF(4, 14), kArrow);
}

void DrawZoomIn(QPainter& p) { Magnifier(p, true); }
void DrawZoomOut(QPainter& p) { Magnifier(p, false); }
void DrawPrevSet(QPainter& p) { Triangles(p, false); }
void DrawNextSet(QPainter& p) { Triangles(p, true); }

void DrawCascade(QPainter& p) {
    // Each window covers part of the one before, so the last is in front.
    Window(p, QRectF(1.5, 1.5, 12, 10));
    Window(p, QRectF(5.5, 6.5, 12, 10));
    Window(p, QRectF(9.5, 11.5, 12, 10));
}

void DrawTile(QPainter& p) {
    // Two equal windows, from 1.5 to 11 and from 13 to 22.5, leave a margin of 1.5 on both sides
    // of the 24-unit grid.
    Window(p, QRectF(1.5, 2.5, 9.5, 19));
    Window(p, QRectF(13, 2.5, 9.5, 19));
}

void DrawArrangeIcons(QPainter& p) {
    p.setPen(Pen(QColor(110, 110, 110)));
    p.setBrush(QColor(171, 171, 171));
    p.drawRect(QRectF(0.5, 2.5, 23, 19));
    // Bars 6 wide at steps of 7.5 leave gaps of 1.5.
    for (double x : {1.5, 9.0, 16.5}) {
        p.setPen(Pen(kOutline));
        p.setBrush(kTitle);
        p.drawRect(QRectF(x, 16.5, 6, 4));
    }
}

void DrawCloseAll(QPainter& p) {
    Window(p, QRectF(1.5, 1.5, 13, 11));
    Window(p, QRectF(5.5, 6.5, 13, 11));
    p.setPen(Pen(QColor(140, 0, 0)));
    p.setBrush(QColor(210, 30, 30));
    // Drawn after the windows, so the badge covers their corner; the cross reaches 2.3 units each
    // way from its centre.
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    p.setPen(Pen(Qt::white, 1.8));
    p.drawLine(QPointF(15.2, 15.2), QPointF(19.8, 19.8));
    p.drawLine(QPointF(19.8, 15.2), QPointF(15.2, 19.8));
}

void DrawSkribbon(QPainter& p) {
    // A sketch pad with a scribble and a pencil.
    p.setPen(Pen(kOutline));
    p.setBrush(QColor(255, 252, 220));
    p.drawRect(QRectF(4.5, 5.5, 22, 25));
    p.setPen(Pen(QColor(90, 90, 90), 1.2));
    // Six rings, from x 7 to 24.5; the next, at 28, would lie beyond the pad.
    for (double x = 7; x < 26; x += 3.5) p.drawEllipse(QPointF(x, 5.5), 1.2, 2);
    p.setPen(Pen(kBlue, 1.8));
    QPainterPath scribble;
    scribble.moveTo(8, 22);
    scribble.cubicTo(10, 10, 14, 26, 16, 16);
    scribble.cubicTo(17, 11, 21, 24, 23, 13);
    // An open path is filled as well, so without this the pad's colour would fill the space under
    // the scribble.
    p.setBrush(Qt::NoBrush);
    p.drawPath(scribble);
    p.setPen(Pen(kOutline));
    p.setBrush(QColor(250, 190, 30));
    QPolygonF pencil;
    // The tip and the eraser below reuse two corners each of this shape, so a change here must be
    // made there too.
    pencil << QPointF(27, 9) << QPointF(31, 13) << QPointF(18, 26) << QPointF(14, 22);
    p.drawPolygon(pencil);
    p.setBrush(QColor(240, 200, 160));
    QPolygonF tip;
    tip << QPointF(14, 22) << QPointF(18, 26) << QPointF(12, 28);
    p.drawPolygon(tip);
    p.setBrush(QColor(230, 120, 140));
    QPolygonF eraser;
    eraser << QPointF(27, 9) << QPointF(31, 13) << QPointF(32.5, 11.5) << QPointF(28.5, 7.5);
    p.drawPolygon(eraser);
}

}  // namespace

QIcon SkribbonIcon() {
    // Made on the first call. The copies share one engine, so a size drawn for one window serves
    // the others. The grid is 34, not the 24 of the toolbar, because the drawing reaches x 32.5.
    static const QIcon icon(
        new DrawnIconEngine(DrawSkribbon, 34, {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    return icon;
}

QList<QIcon> ToolbarPictures() {
    // The order is what counts: KeyedToolbar::SetImageList gives the first picture to the first
    // button and so on, so a drawing added or moved here shifts the pictures after it.
    const Drawing drawings[] = {DrawExit,      DrawOpenFolder, DrawEye,        DrawViewImage,
                                DrawOpenImage, DrawPrinter,    DrawFloppy,     DrawLoadImage,
                                DrawZoomIn,    DrawZoomOut,    DrawPrevSet,    DrawNextSet,
                                DrawCascade,   DrawTile,       DrawArrangeIcons, DrawCloseAll};
    // Drawing costs start-up time: the double size only where it shows.
    const bool hiDpi = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    QList<QIcon> icons;
    for (const Drawing& d : drawings)
        icons << (hiDpi ? MakeIcon(d, 24, {ToolbarPictureSize, 2 * ToolbarPictureSize})
                        : MakeIcon(d, 24, {ToolbarPictureSize}));
    return icons;
}

void UseStyleWithPicturesOnDemand() {
    // A second call does nothing; otherwise one on-demand style would be wrapped in another.
    if (dynamic_cast<PicturesOnDemandStyle*>(QApplication::style())) return;
    // Over the style Qt picked, by platform, -style or QT_STYLE_OVERRIDE.
    QApplication::setStyle(new PicturesOnDemandStyle(QApplication::style()->name()));
}
