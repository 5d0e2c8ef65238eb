// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/image_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Each block of k x k pixels to one grey, as dark as the block is black on
// average: a line one pixel thin stays (a lighter grey), where taking one
// pixel of each block would drop every other line of a drawing.
QImage Reduced(const QImage& picture, int k) {
    if (k <= 1 || picture.isNull()) return picture;
    const QSize size(std::max(1, picture.width() / k), std::max(1, picture.height() / k));
    return picture.convertToFormat(QImage::Format_Grayscale8)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageView::SetPicture(const QImage& picture, int reduction) {
    picture_ = picture;
    reduction_ = std::max(1, reduction);
    shown_ = Reduced(picture_, reduction_);
    if (!stretch_ && !shown_.isNull()) resize(shown_.size() + QSize(kBorder, kBorder));
    update();
}

void ImageView::SetPlaceholderText(const QString& text) {
    placeholder_ = text;
    update();
}

void ImageView::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (!picture_.isNull() && inner.isValid()) {
        p.setClipRect(inner);
        if (stretch_) {
            // Made smaller than it is, the picture is averaged as when it
            // is shown reduced; made larger, its pixels stay sharp.
            p.setRenderHint(QPainter::SmoothPixmapTransform,
                            inner.width() < picture_.width() || inner.height() < picture_.height());
            p.drawImage(inner, picture_);
        } else {
            p.drawImage(inner.topLeft(), shown_);
        }
        p.setClipping(false);
    } else if (!placeholder_.isEmpty() && inner.isValid()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(inner.adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ImageView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressedAt_ ||
        (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    // One drag a press.
    pressedAt_.reset();
    emit dragStarted();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressedAt_.reset();
    emit released(event->button(), event->modifiers(), event->position().toPoint());
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void ImageView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (!(event->modifiers() & Qt::ControlModifier) || steps == 0) {
        QWidget::wheelEvent(event);  // the window may scroll
        return;
    }
    event->accept();
    emit zoomWheeled(steps > 0);
}
