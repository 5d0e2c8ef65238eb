// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/busy.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include "platform/commands.h"

namespace {

// How often the event loop is let in: the screen's pace, well within what
// Esc and the end signals need.
constexpr qint64 kLookIntervalMs = 16;

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// As if a command ran: commands posted meanwhile wait for the work to end.
void LetEventLoopIn() {
    CommandScope command;
    QCoreApplication::processEvents();
}

}  // namespace

class BusyWork::InputFilter : public QObject {
public:
    explicit InputFilter(BusyWork* work) : work_(work) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box of the work's own is answered as always; it is modal, so
        // nothing else gets input meanwhile.
        if (QApplication::activeModalWidget()) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) {
            if (watched != work_->window_.data()) return false;
            event->ignore();
            work_->exit_ = true;
            return true;
        }
        if (!IsInput(type)) return false;
        if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            work_->stop_ = true;
        return true;
    }

private:
    BusyWork* work_;
};

BusyWork* BusyWork::innermost_ = nullptr;

BusyWork::BusyWork(QWidget* window) : window_(window), outer_(innermost_) {
    innermost_ = this;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        filter_ = new InputFilter(this);
        app->installEventFilter(filter_);
    }
    sinceLook_.start();
}

BusyWork::~BusyWork() {
    // What the loop holds from the busy time goes the same way.
    if (filter_) LetEventLoopIn();
    delete filter_;
    innermost_ = outer_;
    if (!exit_) return;
    if (outer_) {
        outer_->exit_ = true;
        outer_->signalled_ = outer_->signalled_ || signalled_;
        return;
    }
    // Once the command that did the work has returned: a signal quits as
    // it does at any other time, the close box closes its window.
    if (window_ && !signalled_) {
        QPointer<QWidget> window = window_;
        QMetaObject::invokeMethod(window, [window] { if (window) window->close(); }, Qt::QueuedConnection);
    } else if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    }
}

bool BusyWork::StopRequested() {
    if (sinceLook_.elapsed() >= kLookIntervalMs) LookNow();
    return stop_ || exit_;
}

void BusyWork::LookNow() {
    if (filter_) LetEventLoopIn();
    sinceLook_.restart();
}

bool BusyWork::Active() { return innermost_ != nullptr; }

bool BusyWork::RequestExit() {
    if (!innermost_) return false;
    innermost_->exit_ = true;
    innermost_->signalled_ = true;
    return true;
}
