// A bare X server (the tests' xvfb) knows none of the window manager's atoms
// until some client creates them, and JUCE only looks them up: a window it
// creates there then carries an invalid WM_PROTOCOLS property and the X server
// aborts the program. This creates the atoms before main (and so before JUCE
// opens its display); the X library is loaded at run time, as JUCE does.

#include <cstdlib>
#include <dlfcn.h>
#include <initializer_list>

namespace
{
    struct XServerAtoms
    {
        XServerAtoms()
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return;

            auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);

            if (x11 == nullptr)
                return;

            using OpenDisplay = void* (*) (const char*);
            using InternAtom = unsigned long (*) (void*, const char*, int);

            auto openDisplay = (OpenDisplay) dlsym (x11, "XOpenDisplay");
            auto internAtom = (InternAtom) dlsym (x11, "XInternAtom");

            if (openDisplay != nullptr && internAtom != nullptr)
            {
                if (auto* display = openDisplay (nullptr))
                {
                    for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                        "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                        "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE_NORMAL",
                                        "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE_SKIP_TASKBAR" })
                        internAtom (display, name, 0);

                    // The connection stays open: an X server that loses its last client
                    // resets and forgets its atoms.
                }
            }

        }
    };

    const XServerAtoms xServerAtoms;
}
