// SPDX-License-Identifier: GPL-3.0-or-later
// Long work on the one thread (an extraction, an export). While a BusyWork
// lives the program is busy: it drops what the user types, clicks or
// scrolls into its windows, the input the event loop still holds from that
// time included, so that nothing runs afterwards that was asked for while
// nothing could run. Esc asks the work to stop; the main window's close box
// and the end signals (SIGTERM, SIGINT, SIGHUP) ask the program to end,
// which it does once the work has stopped.
//
//   BusyWork busy(mainWindow);
//   for (int n = 1; n <= last; ++n) {
//       ... one step ...
//       if (busy.StopRequested()) break;   // lets the event loop run, now and then
//   }
//   if (busy.ExitRequested()) return;      // the program ends when busy goes
//
// A message box the work shows takes input as always.
#pragma once
#include <QElapsedTimer>
#include <QPointer>

class QObject;
class QWidget;

class BusyWork {
public:
    // window: the one whose close box ends the program.
    explicit BusyWork(QWidget* window);
    // Drops the input that came meanwhile; an exit asked for then begins.
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Lets the event loop deliver what is due (paints, the end signals, Esc,
    // the close box) when it has not for a while, and says whether the work
    // should stop: Esc was pressed or the program is to end.
    bool StopRequested();
    // Looks at the event loop now, whatever the time.
    void LookNow();
    // Whether the stop is the program's end rather than Esc.
    bool ExitRequested() const { return exit_; }

    // True while some work is busy.
    static bool Active();
    // An end signal: the busy work stops and the program then ends. False
    // when nothing is busy (the caller ends the program itself).
    static bool RequestExit();

private:
    class InputFilter;
    friend class InputFilter;

    // The innermost work of the one thread, and the one it runs inside.
    static BusyWork* innermost_;
    QPointer<QWidget> window_;
    QObject* filter_ = nullptr;
    BusyWork* outer_ = nullptr;
    QElapsedTimer sinceLook_;
    bool stop_ = false;
    bool exit_ = false;
    bool signalled_ = false;
};
