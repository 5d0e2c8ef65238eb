// SPDX-License-Identifier: GPL-3.0-or-later
// Forms: the multiple-document frame and its child forms, with sizes and
// positions in twips.
//
// MdiFrame is the main window: a QMdiArea as inner area, one menu bar, and
// a slot for a strip below the inner area. MdiChildForm is the base of a
// child form (such as the image window), loaded hidden into the frame's
// area; ShowChild() shows it and makes it the active child, Unload()
// closes it (MayClose() may keep it open). The form lives in a QMdiSubWindow
// that Qt deletes once it is closed; a closed form is no longer listed in
// ChildForms(). Outer sizes are those of the subwindow frame.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class MdiChildForm;
class QMdiArea;
class QMdiSubWindow;
class QVBoxLayout;

// Size of the whole screen in twips.
QSize ScreenSizeTwips();

// Arrangements of the visible child windows of an area. Qt's own cascade
// sizes each window to its size hint, which for a window without a layout
// is a title bar; this one keeps every size.
void CascadeKeepingSizes(QMdiArea* area);
// Side by side in the order opened, each the full height (not minimised
// ones). Given a cell, when the windows would be narrower than it they go
// into a grid of such cells instead, `columns` across (0: as many as fit).
void TileSideBySide(QMdiArea* area, QSize cell = QSize(), int columns = 0);
// The minimised ones in rows along the bottom.
void ArrangeIcons(QMdiArea* area);

class MdiFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MdiFrame(QWidget* parent = nullptr);
    ~MdiFrame() override;

    QMdiArea* mdiArea() const { return area_; }

    // A widget placed below the inner area, full width.
    void SetBottomStrip(QWidget* strip);

    // Loaded child forms in the order they were opened (closed ones are
    // gone); the active one, or nullptr.
    std::vector<MdiChildForm*> ChildForms() const;
    MdiChildForm* ActiveForm() const;
    // Closes every child form; false when one refused.
    bool UnloadChildForms();

    // Inner area in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Outer placement in twips and the window state.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int Left, int Top, int Width, int Height);
    Qt::WindowState WindowState() const;  // minimised, maximised or neither
    void SetWindowState(Qt::WindowState state);

protected:
    // A child form is closing: it is no longer listed.
    virtual void ChildFormClosed() {}
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MdiChildForm;
    void applyOuterGeometry(const QRect& twips);
    // Applies a placement made before the window manager framed the window.
    void applyPendingOnceFramed();

    QMdiArea* area_;
    QVBoxLayout* layout_;
    // An outer placement asked for before the frame's size was known.
    std::optional<QRect> pendingGeometry_;
};

class MdiChildForm : public QWidget {
    Q_OBJECT
public:
    // Loads the form into the frame's inner area; it stays hidden until
    // ShowChild().
    explicit MdiChildForm(MdiFrame* frame);
    ~MdiChildForm() override;

    MdiFrame* Frame() const { return frame_; }
    QMdiSubWindow* SubWindow() const { return sub_; }

    QString Caption() const;
    void SetCaption(const QString& caption);

    // Shows the form and makes it the active child.
    void ShowChild();
    // Repaints the form now.
    void Refresh();
    // Closes the form (MayClose() is asked); false when it refused.
    bool Unload();
    bool IsUnloading() const { return closing_; }

    // A fixed single border: the user cannot resize the window, and it has
    // no maximize button.
    void SetFixedBorder(bool fixed);

    // Outer placement in twips, relative to the frame's inner area.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void Move(int Left, int Top);
    void Move(int Left, int Top, int Width, int Height);
    void SetOuterSize(int Width, int Height);
    // Inner size in twips (the form without title bar and border).
    int ScaleWidth() const;
    int ScaleHeight() const;
    Qt::WindowState WindowState() const;  // minimised, maximised or neither
    void SetWindowState(Qt::WindowState state);

protected:
    // Asked when the form is about to close; false keeps it open.
    virtual bool MayClose() { return true; }
    void closeEvent(QCloseEvent* event) override;

private:
    MdiFrame* frame_;
    QMdiSubWindow* sub_;
    QString caption_;
    bool closing_ = false;
};
