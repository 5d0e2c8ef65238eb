// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms.h"

#include "platform/plain_text.h"
#include "platform/seam.h"
#include "platform/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

QSize ScreenSizeTwips() {
    const QSize pixels = seam().ScreenSize();
    return QSize(PixelsToTwipsX(pixels.width()), PixelsToTwipsY(pixels.height()));
}

// ---------------------------------------------------------------------------
// MdiFrame

MdiFrame::MdiFrame(QWidget* parent) : QMainWindow(parent) {
    auto* central = new QWidget(this);
    central->setObjectName("MdiClient");
    layout_ = new QVBoxLayout(central);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    area_ = new QMdiArea(central);
    area_->setObjectName("MdiArea");
    area_->setBackground(palette().brush(QPalette::Dark));
    // Children placed beyond the visible area can be scrolled to.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout_->addWidget(area_, 1);
    setCentralWidget(central);
}

MdiFrame::~MdiFrame() {
    // Qt closes the window only after this body, when the menus are gone:
    // nothing may reach them from here on.
    disconnect(area_, nullptr, this, nullptr);
    qDeleteAll(area_->subWindowList());
}

void MdiFrame::SetBottomStrip(QWidget* strip) { layout_->addWidget(strip, 0); }

std::vector<MdiChildForm*> MdiFrame::ChildForms() const {
    std::vector<MdiChildForm*> out;
    for (QMdiSubWindow* s : area_->subWindowList(QMdiArea::CreationOrder)) {
        auto* form = qobject_cast<MdiChildForm*>(s->widget());
        if (form && !form->IsUnloading()) out.push_back(form);
    }
    return out;
}

MdiChildForm* MdiFrame::ActiveForm() const {
    // currentSubWindow, not activeSubWindow: the active child stays the
    // active child while a message box or another program has the focus.
    QMdiSubWindow* s = area_->currentSubWindow();
    auto* form = s ? qobject_cast<MdiChildForm*>(s->widget()) : nullptr;
    return form && !form->IsUnloading() ? form : nullptr;
}

bool MdiFrame::UnloadChildForms() {
    bool all = true;
    for (MdiChildForm* f : ChildForms())
        if (!f->Unload()) all = false;
    return all;
}

void TileSideBySide(QMdiArea* area, QSize cell, int columns) {
    std::vector<QMdiSubWindow*> tiles;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized()) tiles.push_back(s);
    const QSize space = area->viewport()->size();
    const int n = static_cast<int>(tiles.size());
    for (QMdiSubWindow* s : tiles)
        if (s->isMaximized()) s->showNormal();
    // Slivers help nobody: whole cells, row after row.
    if (cell.isValid() && n > 0 && space.width() / n < cell.width()) {
        const int across = columns > 0 ? columns : std::max(1, space.width() / cell.width());
        for (int i = 0; i < n; ++i)
            tiles[i]->setGeometry(i % across * cell.width(), i / across * cell.height(), cell.width(),
                                  cell.height());
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int x0 = space.width() * i / n, x1 = space.width() * (i + 1) / n;
        tiles[i]->setGeometry(x0, 0, x1 - x0, space.height());
    }
}

void CascadeKeepingSizes(QMdiArea* area) {
    // Every window one title bar further down and right than the one
    // before, the active one last and in front; a window that would reach
    // past the area starts again at the top left, so the front one shows
    // whole.
    std::vector<QMdiSubWindow*> windows;
    QMdiSubWindow* active = area->currentSubWindow();
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized() && s != active) windows.push_back(s);
    if (active && active->isVisible() && !active->isMinimized()) windows.push_back(active);
    const QSize space = area->viewport()->size();
    QPoint at(0, 0);
    for (QMdiSubWindow* s : windows) {
        if (s->isMaximized()) s->showNormal();
        // The title bar with the frame above it: where the window's content starts.
        const int step = std::max(1, s->widget() ? s->widget()->y()
                                                 : s->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        if (at != QPoint(0, 0) &&
            (at.x() + s->width() > space.width() || at.y() + s->height() > space.height()))
            at = QPoint(0, 0);
        s->move(at);
        s->raise();
        at += QPoint(step, step);
    }
    if (active && !windows.empty() && windows.back() == active) area->setActiveSubWindow(active);
}

void ArrangeIcons(QMdiArea* area) {
    // Minimised children in rows along the bottom of the inner area.
    const QSize space = area->viewport()->size();
    int x = 0, y = space.height();
    bool first = true;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isVisible() || !s->isMinimized()) continue;
        const QSize size = s->size();
        if (first) {
            y = space.height() - size.height();
            first = false;
        } else if (x + size.width() > space.width() && x > 0) {
            x = 0;
            y -= size.height();
        }
        s->move(x, std::max(0, y));
        x += size.width();
    }
}

// The inner size as laid out now, not as of the last pass of the event loop.
int MdiFrame::ScaleWidth() const {
    layout_->activate();
    return PixelsToTwipsX(area_->viewport()->width());
}

int MdiFrame::ScaleHeight() const {
    layout_->activate();
    return PixelsToTwipsY(area_->viewport()->height());
}

int MdiFrame::Left() const { return PixelsToTwipsX(frameGeometry().x()); }
int MdiFrame::Top() const { return PixelsToTwipsY(frameGeometry().y()); }
int MdiFrame::Width() const { return PixelsToTwipsX(frameGeometry().width()); }
int MdiFrame::Height() const { return PixelsToTwipsY(frameGeometry().height()); }

void MdiFrame::Move(int Left, int Top, int Width, int Height) {
    const QRect twips(Left, Top, Width, Height);
    // The frame's own size is known once the window is shown.
    if (!isVisible()) pendingGeometry_ = twips;
    applyOuterGeometry(twips);
}

void MdiFrame::applyOuterGeometry(const QRect& twips) {
    // Outer sizes: take off what the window frame adds.
    const int dx = frameGeometry().width() - width();
    const int dy = frameGeometry().height() - height();
    int x = TwipsToPixelsX(twips.x()), y = TwipsToPixelsY(twips.y());
    int w = std::max(1, TwipsToPixelsX(twips.width()) - dx);
    int h = std::max(1, TwipsToPixelsY(twips.height()) - dy);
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

void MdiFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (pendingGeometry_ && !event->spontaneous() && windowState() == Qt::WindowNoState) {
        applyOuterGeometry(*pendingGeometry_);
        // A window manager adds its frame only after the window is mapped;
        // until then the outer size cannot be told from the inner one.
        if (frameGeometry().size() != geometry().size()) pendingGeometry_.reset();
    }
}

void MdiFrame::applyPendingOnceFramed() {
    if (!pendingGeometry_ || !isVisible()) return;
    if (frameGeometry().size() == geometry().size()) return;
    // Shown maximised, the placement waits for the first restore: the
    // restored window has its outer size too, not that size inside a frame.
    if (windowState() != Qt::WindowNoState) return;
    const QRect twips = *pendingGeometry_;
    pendingGeometry_.reset();
    applyOuterGeometry(twips);
}

void MdiFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    applyPendingOnceFramed();
}

void MdiFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyPendingOnceFramed();
}

Qt::WindowState MdiFrame::WindowState() const {
    if (isMinimized()) return Qt::WindowMinimized;
    if (isMaximized()) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

void MdiFrame::SetWindowState(Qt::WindowState state) {
    Qt::WindowStates s = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == Qt::WindowMinimized) s |= Qt::WindowMinimized;
    if (state == Qt::WindowMaximized) s |= Qt::WindowMaximized;
    setWindowState(s);
}

// ---------------------------------------------------------------------------
// MdiChildForm

MdiChildForm::MdiChildForm(MdiFrame* frame) : QWidget(nullptr), frame_(frame) {
    sub_ = new QMdiSubWindow;
    sub_->setWidget(this);
    sub_->setAttribute(Qt::WA_DeleteOnClose);
    frame_->mdiArea()->addSubWindow(sub_);
    sub_->hide();
}

MdiChildForm::~MdiChildForm() = default;

QString MdiChildForm::Caption() const { return caption_; }

void MdiChildForm::SetCaption(const QString& caption) {
    caption_ = caption;
    // A file name shows as it is, "[*]" included.
    sub_->setWindowTitle(PlainTitle(caption));
    setWindowTitle(PlainTitle(caption));
}

void MdiChildForm::ShowChild() {
    sub_->show();
    frame_->mdiArea()->setActiveSubWindow(sub_);
}

// The frame's repaint paints the form inside it as well.
void MdiChildForm::Refresh() { sub_->repaint(); }

bool MdiChildForm::Unload() {
    if (closing_) return true;
    return sub_->close();
}

void MdiChildForm::SetFixedBorder(bool fixed) {
    Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint;
    // A fixed size frame cannot be dragged to another size.
    if (fixed) f |= Qt::MSWindowsFixedSizeDialogHint;
    else f |= Qt::WindowMaximizeButtonHint;
    const bool visible = sub_->isVisible();
    sub_->setWindowFlags(f);
    if (visible) sub_->show();
}

int MdiChildForm::Left() const { return PixelsToTwipsX(sub_->x()); }
int MdiChildForm::Top() const { return PixelsToTwipsY(sub_->y()); }
int MdiChildForm::Width() const { return PixelsToTwipsX(sub_->width()); }
int MdiChildForm::Height() const { return PixelsToTwipsY(sub_->height()); }

void MdiChildForm::Move(int Left, int Top) { sub_->move(TwipsToPixelsX(Left), TwipsToPixelsY(Top)); }

void MdiChildForm::Move(int Left, int Top, int Width, int Height) {
    Move(Left, Top);
    SetOuterSize(Width, Height);
}

void MdiChildForm::SetOuterSize(int Width, int Height) {
    sub_->resize(TwipsToPixelsX(Width), TwipsToPixelsY(Height));
}

int MdiChildForm::ScaleWidth() const { return PixelsToTwipsX(width()); }
int MdiChildForm::ScaleHeight() const { return PixelsToTwipsY(height()); }

Qt::WindowState MdiChildForm::WindowState() const {
    if (sub_->isMinimized()) return Qt::WindowMinimized;
    if (sub_->isMaximized()) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

void MdiChildForm::SetWindowState(Qt::WindowState state) {
    if (state == Qt::WindowMinimized) sub_->showMinimized();
    else if (state == Qt::WindowMaximized) sub_->showMaximized();
    else sub_->showNormal();
}


void MdiChildForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!MayClose()) {
        event->ignore();
        return;
    }
    closing_ = true;
    event->accept();
    // The menus must not go on showing what a closed form allows.
    frame_->ChildFormClosed();
}
