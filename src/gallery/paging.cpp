// Previous and Next Images: close the open set and open its neighbour.
//
// Opening a set takes a while, and keys come faster when held. So a press
// only moves the set to go to, kept within the first and the last set;
// one command, queued behind the presses that have come in, then goes
// there straight. Presses that come while a set opens add up in the same
// way and take effect once it is open: the sets between are never shown,
// and presses that come back to the open set change nothing.
#include "app/command_table.h"
#include "mainwindow/command_states.h"
#include "mainwindow/form1.h"
#include "platform/commands.h"
#include "platform/forms.h"
#include "platform/menus.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <utility>

namespace {

// Sets are numbered from 1; set k holds the images (k - 1) x SetSize + 1
// to k x SetSize.
int LastSet(const Form1& main) { return (main.ImageCount + main.SetSize - 1) / main.SetSize; }

// The open set. Rounded up: the last set of 32767 images may end at
// 32767, short of a whole multiple of the set size.
int OpenSet(const Form1& main) {
    return std::clamp((main.LastShown + main.SetSize - 1) / main.SetSize, 1, LastSet(main));
}

bool CanPage(const Form1& main) { return main.SetSize > 0 && main.ImageCount > 0; }

void GoToPendingSet(Form1* main) {
    const int set = std::exchange(main->PendingSet, 0);
    // The failure states turn paging off; a press counted before one came
    // means nothing after it.
    if (set == 0 || !CanPage(*main) || !main->mnuTools->Enabled()) return;
    if (set == OpenSet(*main)) return;
    for (MdiChildForm* form : main->ChildForms()) form->Unload();
    // The closed windows go now, not when the event loop next comes
    // round: memory holds one set, however many sets open before that.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EnterSetChangeState(main);
    // The last set of a database that fills the range of image numbers
    // ends at its last number.
    const int first = (set - 1) * main->SetSize + 1;
    const int last = std::min(set * main->SetSize, Form1::kMaxImageNumber);
    main->ShowImageSet(first, last);
}

}  // namespace

void Form1::mnuToolsItem_Click(int Index) {
    if (Index != ToolsItem::PreviousImages && Index != ToolsItem::NextImages) return;
    if (!CanPage(*this)) return;
    const int from = PendingSet > 0 ? PendingSet : OpenSet(*this);
    const int to = std::clamp(from + (Index == ToolsItem::NextImages ? 1 : -1), 1, LastSet(*this));
    if (PendingSet == 0) {
        // Previous at the first set and Next at the last do nothing.
        if (to == from) return;
        Commands::Post(this, [this] { GoToPendingSet(this); });
    }
    PendingSet = to;
}
