#pragma once

namespace UITest
{
    /**
        A bare X server, as xvfb-run starts one, runs no window manager, so the
        atoms a window manager would have created (WM_PROTOCOLS, WM_TAKE_FOCUS,
        ...) do not exist; JUCE names window properties by some of them and the
        server refuses a property named by no atom. This creates those atoms and
        keeps a connection open for the run (a server without clients resets and
        forgets them). Does nothing without a DISPLAY.
    */
    class XServerAtoms
    {
    public:
        XServerAtoms();
        ~XServerAtoms();

        XServerAtoms (const XServerAtoms&) = delete;
        XServerAtoms& operator= (const XServerAtoms&) = delete;

    private:
        void* display = nullptr;
    };
}
