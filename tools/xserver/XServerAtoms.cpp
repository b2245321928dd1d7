/*
 * Interns a fixed list of window-manager atom names on a connection of its own and keeps that
 * connection open until destruction.
 */
#include "XServerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

XServerAtoms::XServerAtoms()
{
    // Without DISPLAY no connection is opened and display stays null.
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        return;

    const char* const names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
        "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
        "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
        "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_PID",
        "_NET_WM_ICON", "_NET_WM_NAME", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED", "UTF8_STRING"
    };

    // With only_if_exists set to False, each absent name is created.
    for (const auto* name : names)
        XInternAtom (connection, name, False);

    // Waits until the server has handled every request, so the atoms exist before the constructor
    // returns.
    XSync (connection, False);
    display = connection;
}

XServerAtoms::~XServerAtoms()
{
    // Closes only a connection the constructor completed.
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}
