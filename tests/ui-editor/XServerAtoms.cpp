// A bare X server (xvfb-run starts one without a window manager) has not yet
// interned the window-manager atoms JUCE looks up without creating them; JUCE
// then sets properties named by atom 0 and the server refuses its first window
// (BadAtom). They are interned here, as any window manager does, when the
// program loads: JUCE reads them once, while it initialises, before any test.
// The connection stays open: a server whose last client leaves resets and
// forgets its atoms.

#include <initializer_list>

#include <X11/Xlib.h>

namespace
{
struct XServerAtoms
{
    XServerAtoms()
    {
        if (auto* display = XOpenDisplay (nullptr))
        {
            for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                      "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                      "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                      "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE" })
                XInternAtom (display, name, False);

            XSync (display, False);
            connection = display;
        }
    }

    ~XServerAtoms()
    {
        if (connection != nullptr)
            XCloseDisplay (connection);
    }

    Display* connection = nullptr;
};

const XServerAtoms atoms;
} // namespace
