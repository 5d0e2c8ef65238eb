// On a real X11 display (the test runs under Xvfb): the BugBMP location
// dialog asks the window manager to keep it off the task bar, and an
// ordinary window does not.
#include "app/frmsetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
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

    auto* dialog = new frmSetup(nullptr);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(WindowStates(x11->connection(), dialog).contains("_NET_WM_STATE_SKIP_TASKBAR"))
        << WindowStates(x11->connection(), dialog).join(' ').toStdString();

    QWidget plain;
    plain.show();
    QApplication::processEvents();
    EXPECT_FALSE(WindowStates(x11->connection(), &plain).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    delete dialog;
}

}  // namespace
