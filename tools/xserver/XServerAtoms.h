#pragma once

/**
    A bare X server, as xvfb-run starts one, runs no window manager, so the
    atoms a window manager would have created (WM_PROTOCOLS, WM_TAKE_FOCUS,
    ...) do not exist; JUCE names window properties by some of them and the
    server refuses a property named by no atom. This creates those atoms and
    keeps a connection open for its life (a server without clients resets and
    forgets them). Does nothing without a DISPLAY.

    Make one before JUCE initialises its GUI (JUCE looks the atoms up once) and
    keep it until JUCE has shut down.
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
