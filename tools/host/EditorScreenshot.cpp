/*
 * Opens a hosted plug-in's editor in a bare top-level window on the X display and pumps messages
 * so the editor attaches and settles. It can resize the editor first, then copies the window's
 * screen area from the root window into a juce::Image. capture reports every failure through
 * Result.error and returns early. writePng saves the picture and reports failures the same way.
 * Xlib displays and images are held by unique_ptr with custom deleters, so each early return
 * closes them. At teardown the editor is destroyed before the host window leaves the desktop.
 */
#include "EditorScreenshot.h"

#include "HostedPlugin.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace
{
struct DisplayCloser
{
    void operator() (Display* d) const noexcept { XCloseDisplay (d); }
};

struct ImageDestroyer
{
    void operator() (XImage* i) const noexcept { XDestroyImage (i); }
};

/** The channel value of a pixel under a mask, scaled to 8 bits. */
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    // A zero mask has no channel bits, and the shift loop below would never end.
    if (mask == 0)
        return 0;

    int shift = 0;
    // Finds the mask's lowest set bit. For a 16-bit red mask 0xf800 the shift is 11 and maximum is
    // 31, so a full value of 31 scales to 255.
    while (((mask >> shift) & 1) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
}

/** The server's picture of a screen area (the root window's pixels: everything shown there,
    the windows of every client included). */
juce::Image grabScreenArea (juce::Rectangle<int> area, juce::String& error)
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));

    if (display == nullptr)
    {
        error = "no X display to take the picture from";
        return {};
    }

    XSync (display.get(), False);
    const auto root = DefaultRootWindow (display.get());
    std::unique_ptr<XImage, ImageDestroyer> xImage (XGetImage (display.get(), root, area.getX(), area.getY(),
                                                               (unsigned int) area.getWidth(), (unsigned int) area.getHeight(),
                                                               AllPlanes, ZPixmap));

    if (xImage == nullptr)
    {
        error = "the X server gave no picture of " + area.toString();
        return {};
    }

    // Alpha is set to 255 for every pixel, since only the colour masks are read from the X pixel.
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto p = XGetPixel (xImage.get(), x, y);
            pixels.setPixelColour (x, y, juce::Colour (channel (p, xImage->red_mask), channel (p, xImage->green_mask),
                                                       channel (p, xImage->blue_mask), (juce::uint8) 255));
        }
    }

    return image;
}

/** The host's window: a plain top-level component holding the hosted editor. */
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow)
    {
        setOpaque (true);
        addAndMakeVisible (editorToShow);
        setSize (editorToShow.getWidth(), editorToShow.getHeight());
    }

    void paint (juce::Graphics& g) override    { g.fillAll (juce::Colours::black); }

    // The window follows its child's size, so an editor that resizes itself is grabbed at its new
    // size.
    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }
};
} // namespace

// Opens a short-lived connection just to read the default screen's width, which is 0 when no
// display opens. capture uses this as its check for a display.
int EditorScreenshot::getScreenWidth()
{
    std::unique_ptr<Display, DisplayCloser> display (XOpenDisplay (nullptr));
    return display != nullptr ? DisplayWidth (display.get(), DefaultScreen (display.get())) : 0;
}

EditorScreenshot::Result EditorScreenshot::capture (juce::AudioPluginInstance& plugin, int settleMilliseconds,
                                                    juce::Rectangle<int> newSize)
{
    Result result;

    if (getScreenWidth() <= 0)
    {
        result.error = "no X display: run under a desktop session or xvfb-run";
        return result;
    }

    if (! plugin.hasEditor())
    {
        result.error = "the plug-in has no editor";
        return result;
    }

    // The editor is owned here, so every return path below destroys it.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

    if (editor == nullptr)
    {
        result.error = "the plug-in did not open its editor";
        return result;
    }

    {
        HostWindow window (*editor);
        window.setTopLeftPosition (0, 0);
        window.addToDesktop (0);
        window.setVisible (true);

        // The plug-in's view is attached once the host window exists on the server.
        HostedPlugin::pumpMessages (200);

        // An empty newSize keeps the editor's own size. Otherwise the editor and the window are
        // both resized and given time to redraw.
        if (! newSize.isEmpty())
        {
            editor->setSize (newSize.getWidth(), newSize.getHeight());
            window.setSize (newSize.getWidth(), newSize.getHeight());
            HostedPlugin::pumpMessages (200);
        }

        // Waits at least 1 millisecond, even when settleMilliseconds is zero or negative.
        HostedPlugin::pumpMessages (juce::jmax (1, settleMilliseconds));
        result.editorBounds = editor->getLocalBounds();
        result.hostMayResize = editor->isResizable();

        // The window sits at the top-left of the screen, and its screen bounds are the area
        // grabbed from the root window.
        const auto area = window.getScreenBounds();
        result.image = grabScreenArea (area, result.error);

        // The plug-in's view goes first, while the host window it lives in still exists
        // (destroying the host window would take the plug-in's X window with it).
        editor.reset();
        HostedPlugin::pumpMessages (50);
        window.removeFromDesktop();
    }

    // Lets the messages from the window's removal run before returning.
    HostedPlugin::pumpMessages (50);
    return result;
}

bool EditorScreenshot::writePng (const juce::Image& image, const juce::File& file, juce::String& error)
{
    if (! image.isValid())
    {
        error = "no picture to write";
        return false;
    }

    file.getParentDirectory().createDirectory();
    // A JUCE FileOutputStream continues an existing file, so the old file is deleted first and the
    // stream starts empty.
    file.deleteFile();
    juce::FileOutputStream stream (file);

    if (! stream.openedOk())
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, stream))
    {
        error = "cannot encode the picture as PNG";
        return false;
    }

    return true;
}
