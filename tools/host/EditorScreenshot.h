#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Opens a hosted plug-in's own editor the way a DAW on Linux does - the plug-in's
    view (its own X window) embedded in a host window through the VST3 view
    interface - and takes the X server's picture of that window.

    The picture is grabbed from the server (the root window's pixels where the
    host window lies), so it shows what the plug-in itself drew. It needs an X
    display (a real one or Xvfb; see XServerAtoms for a bare one). Message thread only.
*/
class EditorScreenshot
{
public:
    struct Result
    {
        juce::Image image;              ///< the window's picture (invalid on failure)
        juce::Rectangle<int> editorBounds; ///< the editor's size as the host got it from the plug-in
        bool hostMayResize = false;     ///< whether the plug-in's view lets the host resize it
        juce::String error;             ///< why there is no picture
    };

    /** Opens the editor in a window at the top-left corner of the screen, lets the plug-in
        draw for settleMilliseconds, grabs the window's area and closes the editor again.
        With a non-empty newSize the host makes its window that size first (a view that
        cannot be resized by the host keeps its own size inside it). */
    static Result capture (juce::AudioPluginInstance& plugin, int settleMilliseconds,
                           juce::Rectangle<int> newSize = {});

    /** The width of the X display's screen, or 0 without a display. */
    static int getScreenWidth();

    static bool writePng (const juce::Image& image, const juce::File& file, juce::String& error);
};
