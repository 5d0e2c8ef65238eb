// SPDX-License-Identifier: GPL-3.0-or-later
// Previous and Next Images: close the open set and open its neighbour.
//
// Opening a set takes a while, and keys come faster when held. So a press
// only moves the set to go to, kept within the first and the last set;
// one command, queued behind the presses that have come in, then goes
// there straight. Presses that come while a set opens add up in the same
// way and take effect once it is open: the sets between are never shown,
// and presses that come back to the open set change nothing.
#include "gallery/gallery.h"

#include "app/session.h"

#include "gallery/image_window.h"

#include "gallery/gallery_host.h"
#include "platform/commands.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QEvent>

#include <algorithm>
#include <utility>

// Sets are numbered from 1; set k holds the images (k - 1) x the set size + 1
// to k x the set size.
int Gallery::LastSet() const { return (session_.imageCount() + setSize_ - 1) / setSize_; }

// The open set. Rounded up: the last set of 32767 images may end at
// 32767, short of a whole multiple of the set size.
int Gallery::OpenSet() const { return std::clamp((lastShown_ + setSize_ - 1) / setSize_, 1, LastSet()); }

bool Gallery::CanPage() const { return setSize_ > 0 && session_.imageCount() > 0; }

void Gallery::GoToPendingSet() {
    const int set = std::exchange(pendingSet_, 0);
    // The failure states turn paging off; a press counted before one came
    // means nothing after it.
    if (set == 0 || !CanPage() || !host_.SetCommandsOn()) return;
    if (set == OpenSet()) return;
    OpenSetAfresh(set);
}

void Gallery::OpenSetAfresh(int set) {
    area_->closeAllSubWindows();
    // The closed windows go now, not when the event loop next comes
    // round: memory holds one set, however many sets open before that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    emit setChangeBegun();
    // The last set of a database that fills the range of image numbers
    // ends at its last number.
    const int first = (set - 1) * setSize_ + 1;
    const int last = std::min(set * setSize_, kMaxImageNumber);
    ShowImageSet(first, last);
}

void Gallery::ShowSketch(int n) {
    if (!CanPage() || n < 1 || n > session_.imageCount()) return;
    auto window = [this, n]() -> ImageWindow* {
        for (ImageWindow* f : imageWindows())
            if (f->ImageNumber() == n) return f;
        return nullptr;
    };
    // The set is opened again also when n's window has been closed.
    pendingSet_ = 0;
    if (!window()) OpenSetAfresh((n - 1) / setSize_ + 1);
    if (ImageWindow* f = window()) f->showInArea();
}

void Gallery::PageSets(Page page) {
    if (!CanPage()) return;
    const int from = pendingSet_ > 0 ? pendingSet_ : OpenSet();
    int to = 0;
    switch (page) {
    case Page::Previous: to = std::max(from - 1, 1); break;
    case Page::Next: to = std::min(from + 1, LastSet()); break;
    case Page::First: to = 1; break;
    case Page::Last: to = LastSet(); break;
    }
    if (pendingSet_ == 0) {
        // Previous (or First) at the first set and Next (or Last) at the
        // last do nothing.
        if (to == from) return;
        // Behind the presses that came in, and never inside a command's
        // own event loop. Dropped once the gallery is gone.
        CommandScope::AfterCommand(this, [this] { GoToPendingSet(); });
    }
    pendingSet_ = to;
}
