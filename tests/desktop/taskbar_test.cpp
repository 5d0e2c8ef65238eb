// SPDX-License-Identifier: GPL-3.0-or-later
// On a real X11 display (the test runs under Xvfb): the BugBMP location
// dialog asks the window manager to keep it off the task bar, and an
// ordinary window does not; minimised by a real window manager, it comes
// back.
#include "app/setup_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <QStringList>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// The window's _NET_WM_STATE, by atom name.
QStringList WindowStates(xcb_connection_t* c, QWidget* window) {
    const char* name = "_NET_WM_STATE";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::strlen(name), name), nullptr);
    QStringList out;
    if (!atom) return out;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), atom->atom,
                            XCB_ATOM_ATOM, 0, 64),
        nullptr);
    std::free(atom);
    if (!property) return out;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
    const int count = xcb_get_property_value_length(property) / 4;
    for (int i = 0; i < count; ++i) {
        xcb_get_atom_name_reply_t* n =
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
        if (!n) continue;
        out << QString::fromLatin1(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n));
        std::free(n);
    }
    std::free(property);
    return out;
}

TEST(TaskBar, TheBugBmpLocationDialogStaysOffIt) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr) << "needs an X11 display (QT_QPA_PLATFORM=xcb)";

    auto* dialog = new SetupDialog(nullptr);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return WindowStates(x11->connection(), dialog).contains("_NET_WM_STATE_SKIP_TASKBAR"); },
        10000))
        << WindowStates(x11->connection(), dialog).join(' ').toStdString();

    // An ordinary window, once its state has been set (it is shown), has
    // no such request.
    QWidget plain;
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_FALSE(WindowStates(x11->connection(), &plain).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    delete dialog;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The window's ICCCM state as its window manager set it: 1 normal,
// 3 iconic (minimised); 0 before it manages the window.
uint32_t WmState(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmState, wmState, 0, 2), nullptr);
    uint32_t state = 0;
    if (p && xcb_get_property_value_length(p) >= 4)
        state = *static_cast<const uint32_t*>(xcb_get_property_value(p));
    std::free(p);
    return state;
}

// What a minimise button does: asks the window manager to iconify it.
void Minimise(xcb_connection_t* c, xcb_window_t window) {
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(c, "WM_CHANGE_STATE");
    message.data.data32[0] = 3;  // IconicState
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

TEST(TaskBar, TheBugBmpLocationDialogMinimisedByAWindowManagerComesBack) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr) << "needs an X11 display (QT_QPA_PLATFORM=xcb)";
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty()) GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh --tests)";
    xcb_connection_t* c = x11->connection();

    QProcess manager;
    manager.start(openbox, {"--sm-disable"});
    ASSERT_TRUE(manager.waitForStarted());
    auto* dialog = new SetupDialog(nullptr);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->show();
    const auto window = static_cast<xcb_window_t>(dialog->winId());
    EXPECT_TRUE(QTest::qWaitFor([&] { return WmState(c, window) == 1; }, 20000)) << "managed";

    // Iconified by the window manager, then shown again by the dialog.
    bool wasIconic = false;
    QObject::connect(dialog->windowHandle(), &QWindow::windowStateChanged, dialog,
                     [&](Qt::WindowState state) { wasIconic |= state == Qt::WindowMinimized; });
    Minimise(c, window);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return wasIconic && WmState(c, window) == 1 && !dialog->isMinimized();
    }, 20000)) << "state " << WmState(c, window);
    EXPECT_TRUE(wasIconic) << "the window manager never minimised it";
    EXPECT_TRUE(dialog->isVisible());

    delete dialog;
    manager.terminate();
    manager.waitForFinished(10000);
}

}  // namespace
