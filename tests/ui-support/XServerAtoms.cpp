/*
 * Opens its own connection to the X display named by DISPLAY and interns a fixed list of
 * window-manager atoms, which makes the server create them. It then syncs and holds the connection
 * until it is destroyed. Without a DISPLAY, or when the connection fails, it does nothing, and the
 * destructor then has nothing to close.
 */
#include "XServerAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace UITest
{
    XServerAtoms::XServerAtoms()
    {
        if (std::getenv ("DISPLAY") == nullptr)
            return;

        auto* connection = XOpenDisplay (nullptr);

        if (connection == nullptr)
            return;

        const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_ALLOWED_ACTIONS",
                                "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WORKAREA" };

        for (const auto* name : names)
            XInternAtom (connection, name, False);

        // Waits until the server has handled every intern request before JUCE starts to use these
        // names.
        XSync (connection, False);
        // Stored only on success, so the destructor closes only a connection that was opened here.
        display = connection;
    }

    XServerAtoms::~XServerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (static_cast<Display*> (display));
    }
}
