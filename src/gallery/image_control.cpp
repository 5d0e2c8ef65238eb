/*
 * Shows a picture, or a text while there is none, inside a one-pixel black border. Position and
 * size are stored in twips with their fractions, and applyGeometry alone turns them into whole
 * pixels, so the stored values stay exact. Mouse releases, left double-clicks and Ctrl with the
 * wheel go out as signals.
 */
#include "gallery/image_control.h"

#include "platform/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest twip first: 1500.6 becomes 1501, where a cast alone would drop the
// fraction.
int ToPixelsX(float twips) { return TwipsToPixelsX(static_cast<int>(std::lround(twips))); }
int ToPixelsY(float twips) { return TwipsToPixelsY(static_cast<int>(std::lround(twips))); }

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int ImageControl::BorderTwipsX() { return 2 * TwipsPerPixelX(); }
int ImageControl::BorderTwipsY() { return 2 * TwipsPerPixelY(); }

void ImageControl::SetPicture(const QImage& picture) {
    picture_ = picture;
    // At 15 twips a pixel, a picture 100 pixels wide gives 1500 + 30 = 1530 twips, or 102 pixels,
    // which leaves paintEvent 100 inside the border. A null picture keeps the old size.
    if (!stretch_ && !picture_.isNull()) {
        width_ = static_cast<float>(PixelsToTwipsX(picture_.width()) + BorderTwipsX());
        height_ = static_cast<float>(PixelsToTwipsY(picture_.height()) + BorderTwipsY());
        applyGeometry();
    }
    update();
}

void ImageControl::SetPlaceholderText(const QString& text) {
    placeholder_ = text;
    update();
}

void ImageControl::SetStretch(bool stretch) {
    // Turning this off does not bring back the picture's own size; the next SetPicture does.
    stretch_ = stretch;
    update();
}

void ImageControl::Move(float Left, float Top, float Width, float Height) {
    left_ = Left;
    top_ = Top;
    width_ = Width;
    height_ = Height;
    applyGeometry();
}

void ImageControl::SetWidth(float Width) {
    width_ = Width;
    applyGeometry();
}

void ImageControl::SetHeight(float Height) {
    height_ = Height;
    applyGeometry();
}

void ImageControl::applyGeometry() {
    setGeometry(ToPixelsX(left_), ToPixelsY(top_), std::max(0, ToPixelsX(width_)),
                std::max(0, ToPixelsY(height_)));
}

void ImageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (!picture_.isNull() && inner.isValid()) {
        p.setClipRect(inner);
        if (stretch_) p.drawImage(inner, picture_);
        else p.drawImage(inner.topLeft(), picture_);
        // The border lies outside the clip and would not appear with it still on.
        p.setClipping(false);
    } else if (!placeholder_.isEmpty() && inner.isValid()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(inner.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void ImageControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit DblClick();
}

void ImageControl::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || steps == 0) {
        QWidget::wheelEvent(event);  // the window may scroll
        return;
    }
    event->accept();
    // One step an event, however far the wheel turned: 240 and 15 both zoom once.
    emit ZoomWheel(steps > 0);
}
