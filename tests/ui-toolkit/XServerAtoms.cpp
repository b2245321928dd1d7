// Under a bare X server (xvfb-run, no window manager) the window-manager atoms
// JUCE looks up "only if they exist" are missing, and putting a component on the
// desktop then fails with BadAtom. Interning them once before JUCE connects
// makes them exist; the connection stays open so the server keeps them.
#include <X11/Xlib.h>

#include <cstdlib>

namespace
{
    struct X11AtomPreload
    {
        X11AtomPreload()
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return;

            display = XOpenDisplay (nullptr);

            if (display == nullptr)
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

            for (const char* name : names)
                XInternAtom (display, name, False);

            XSync (display, False);
        }

        ~X11AtomPreload()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        Display* display = nullptr;
    };

    const X11AtomPreload preload;
}
