// The built VST3 bundle's editor opened the way a DAW on Linux opens it: the plug-in's
// own view embedded in a host window through the VST3 view interface, its picture taken
// from the X server (tools/host's EditorScreenshot). Written under <build>/snapshots.

#include "EditorScreenshot.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
constexpr juce::uint32 background = 0xff1d1d1d;

juce::File snapshotFolder()
{
    return juce::File (juce::String (KALVOR_SNAPSHOT_DIR));
}

/** The colour a section tint shows over the editor's background. */
juce::Colour tint (juce::uint32 colour)
{
    return juce::Colour (background).overlaidWith (juce::Colour (colour).withAlpha ((juce::uint8) 54));
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
}

class HostedEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = HostedPlugin::load (juce::File (juce::String (KALVOR_TEST_BUNDLE)), 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepare (48000.0, 512);
    }

    void TearDown() override { plugin.reset(); }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

TEST_F (HostedEditorTest, OpensThroughTheVst3ViewAtTheDesignSize)
{
    ASSERT_TRUE (plugin->getInstance().hasEditor());

    const auto screen = EditorScreenshot::getScreenWidth();
    ASSERT_GT (screen, 0) << "needs an X display";

    const auto shot = EditorScreenshot::capture (plugin->getInstance(), 500);
    ASSERT_TRUE (shot.image.isValid()) << shot.error;

    juce::String error;
    EXPECT_TRUE (EditorScreenshot::writePng (shot.image, snapshotFolder().getChildFile ("vst3-editor.png"), error)) << error;

    if (screen < 1400)
    {
        // Four fifths of the screen's width, the design's aspect ratio (800 x 357 on 1000 px).
        const auto width = 0.8f * (float) screen;
        EXPECT_EQ (shot.editorBounds, juce::Rectangle<int> (0, 0, (int) width, (int) (width * 500.0f / 1120.0f)));
        return;
    }

    ASSERT_EQ (shot.editorBounds, juce::Rectangle<int> (0, 0, 1120, 500));
    ASSERT_EQ (shot.image.getWidth(), 1120);
    ASSERT_EQ (shot.image.getHeight(), 500);

    // What the plug-in drew, as the server shows it: each section's tint at its left edge
    // (sections at x 0, 200, 360, 790, 1000), just below the header (48 px at this size).
    struct Probe { const char* name; int x; juce::uint32 colour; };

    for (const auto& probe : { Probe { "SIDECHAIN", 2, 0xff54bd61 }, Probe { "GENERAL", 202, 0xff00b8f8 },
                               Probe { "COMPRESSOR", 362, 0xffeee2df }, Probe { "BAND", 792, 0xffff6759 },
                               Probe { "MASTER", 1002, 0xffeee2df } })
    {
        const auto actual = shot.image.getPixelAt (probe.x, 50);
        EXPECT_TRUE (near (actual, tint (probe.colour), 8)) << probe.name << " tint: " << actual.toDisplayString (false);
    }

    // Between two sections the editor's own background shows.
    EXPECT_TRUE (near (shot.image.getPixelAt (199, 300), juce::Colour (background), 3));
}

TEST_F (HostedEditorTest, TheHostCannotResizeTheView)
{
    if (EditorScreenshot::getScreenWidth() < 1400)
        GTEST_SKIP() << "needs a screen at least 1400 px wide";

    // The view tells the host it cannot be resized (only its own corner resizes it): the
    // plug-in keeps drawing at its own size inside a host window made larger.
    const auto shot = EditorScreenshot::capture (plugin->getInstance(), 300, { 0, 0, 1344, 600 });
    ASSERT_TRUE (shot.image.isValid()) << shot.error;
    EXPECT_FALSE (shot.hostMayResize);

    juce::String error;
    EditorScreenshot::writePng (shot.image, snapshotFolder().getChildFile ("vst3-editor-host-resize.png"), error);

    // The plug-in's picture ends at 1120 x 500; beyond it the host window's own black shows.
    EXPECT_TRUE (near (shot.image.getPixelAt (1119, 300), juce::Colour (background), 40));
    EXPECT_TRUE (near (shot.image.getPixelAt (1200, 300), juce::Colours::black, 3));
    EXPECT_TRUE (near (shot.image.getPixelAt (600, 560), juce::Colours::black, 3));

    // A second view opens at the plug-in's size again.
    const auto again = EditorScreenshot::capture (plugin->getInstance(), 200);
    EXPECT_EQ (again.editorBounds, juce::Rectangle<int> (0, 0, 1120, 500));
}
