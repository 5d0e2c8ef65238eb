// SPDX-License-Identifier: GPL-3.0-or-later
// The image control of an image window: a picture with a single-line
// border. Not stretched, the control takes the picture's own size (plus
// its border), or a whole part of it for a picture too large to show
// whole; stretched, the picture fills whatever size the control is given.
#pragma once
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <optional>

class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    // The picture at its own size, whatever is shown.
    const QImage& Picture() const { return picture_; }
    // Not stretched, the control resizes to the picture, shown at 1 /
    // reduction of its size (each block of reduction x reduction pixels
    // to one).
    void SetPicture(const QImage& picture, int reduction = 1);
    int Reduction() const { return reduction_; }
    // What is shown while not stretched.
    const QImage& ShownPicture() const { return shown_; }
    // Shown in place of a picture while there is none (a damaged sketch).
    QString PlaceholderText() const { return placeholder_; }
    void SetPlaceholderText(const QString& text);

    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    // Room the single-line border takes, across and down.
    static constexpr int kBorder = 2;

signals:
    void doubleClicked();
    // The button released, the keys held and where, in the control's pixels.
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    // Ctrl with the wheel: towards the screen zooms in.
    void zoomWheeled(bool in);
    // The left button held down and moved far enough to drag the picture out.
    void dragStarted();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QImage shown_;
    int reduction_ = 1;
    QString placeholder_;
    bool stretch_ = false;
    std::optional<QPoint> pressedAt_;  // while the left button is down
};
