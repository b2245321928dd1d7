/*
 * Tests for the button, slider and combo box look-and-feel classes and the design fonts. Each test
 * builds a look-and-feel and a matching JUCE component, then checks a computed value or a path
 * that the look-and-feel caches, or it draws into an image and probes pixels with the UITest
 * helpers. The fixture sets one design scale before every test, so sizes that depend on the scale
 * are the same in each run.
 */
#include "UITestSupport.h"

#include "ButtonLookAndFeel.h"
#include "ComboBoxLookAndFeel.h"
#include "DesignFonts.h"
#include "DesignScale.h"
#include "SliderLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    class LookAndFeelTest : public testing::Test
    {
    protected:
        // Each test starts from a 500 x 500 design scale, so font heights and margins that come
        // from the scale match the expected numbers.
        void SetUp() override  { UITest::setDesignScale (500.0f, 500.0f); }
    };

    // Renders a toggle into a new image the size of the button. The image is filled with a known
    // background first, so a pixel the look-and-feel leaves alone can be compared with that
    // colour.
    juce::Image drawToggle (ButtonLookAndFeel& look, juce::ToggleButton& button)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff1d1d1d));
        // Draws with both highlight and pressed flags off, so only the toggle state changes what
        // is drawn.
        look.drawToggleButton (g, button, false, false);
        return image;
    }
}

TEST_F (LookAndFeelTest, DesignFontIsOswaldLightAndCopiesAreIndependent)
{
    auto font = getDesignFont();
    EXPECT_TRUE (font.getTypefaceName().containsIgnoreCase ("Oswald")) << font.getTypefaceName();
    // The height changes only on this copy; the next line checks that a fresh call still returns
    // the unchanged height.
    font.setHeight (80.0f);
    EXPECT_NEAR (getDesignFont().getHeight(), 25.07716f, 1.0e-4f);
    EXPECT_FLOAT_EQ (getPlainDesignFont().getHeight(), 14.0f);
    // The plain font must share the typeface object that the DesignFonts singleton holds for the
    // light face, not a separate load of the same file.
    EXPECT_EQ (getPlainDesignFont().getTypefacePtr(), DesignFonts::getInstance()->getTypeface (DesignFonts::Face::light));
    EXPECT_TRUE (DesignFonts::makeFont (DesignFonts::Face::bold, 20.0f).getTypefaceName().containsIgnoreCase ("Oswald"));
}

TEST_F (LookAndFeelTest, ToggleTextFallsBackAndIsCut)
{
    ButtonLookAndFeel look;
    juce::ToggleButton button;

    // With no button text the label comes from the toggle state: OFF when off and ON when on.
    EXPECT_EQ (look.getToggleText (button), "OFF");
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (look.getToggleText (button), "ON");

    button.setButtonText ("Internal");
    // Only a positive limit that is shorter than the text cuts it: 3 keeps "Int", while -1 and 0
    // mean no limit and 8 is exactly the length of "Internal".
    const std::pair<int, const char*> cases[] = { { 3, "Int" }, { -1, "Internal" }, { 0, "Internal" }, { 8, "Internal" } };

    for (const auto& c : cases)
    {
        look.maxTextLength = c.first;
        EXPECT_EQ (look.getToggleText (button), c.second) << c.first;
    }
}

TEST_F (LookAndFeelTest, ToggleBoxSizes)
{
    ButtonLookAndFeel look;
    // With no shape flags the box fills the whole 160 x 80 area.
    EXPECT_EQ (look.getToggleBox (160.0f, 80.0f), juce::Rectangle<float> (0.0f, 0.0f, 160.0f, 80.0f));

    look.squareShape = true;
    // A square takes the shorter side, 80, and is centred along the longer one: (160 - 80) / 2 =
    // 40.
    EXPECT_EQ (look.getToggleBox (160.0f, 80.0f), juce::Rectangle<float> (40.0f, 0.0f, 80.0f, 80.0f));

    look.squareShape = false;
    look.powerIcon = look.recordIcon = true;   // both factors: 0.3 x min (w, h)
    // 0.3 x min (160, 80) = 24, centred on (80, 40).
    const auto box = look.getToggleBox (160.0f, 80.0f);
    EXPECT_FLOAT_EQ (box.getWidth(), 24.0f);
    EXPECT_FLOAT_EQ (box.getCentreX(), 80.0f);
    EXPECT_FLOAT_EQ (box.getCentreY(), 40.0f);
}

TEST_F (LookAndFeelTest, IconWithoutGlyphModeDrawsTheTextInTheFillColourAndNoBox)
{
    ButtonLookAndFeel look;
    look.powerIcon = true;
    juce::ToggleButton button;
    button.setSize (160, 80);
    button.setToggleState (true, juce::dontSendNotification);

    // With powerIcon set but no glyph, the ON state is drawn as text and no box is drawn.
    const auto image = drawToggle (look, button);
    EXPECT_TRUE (UITest::isNear (image.getPixelAt (60, 20), juce::Colour (0xff1d1d1d), 2));   // inside where a box would be
    EXPECT_TRUE (UITest::anyNear (image, { 40, 20, 80, 40 }, look.accentColour, 10));        // "ON" in the accent colour
}

TEST_F (LookAndFeelTest, EveryNamedGlyphHasAPathAndOthersNone)
{
    for (const auto& name : ButtonLookAndFeel::getGlyphNames())
    {
        juce::Path stroked, filled;
        // Each glyph gets the 80 x 80 box whose left edge is at x = 40. The stroked path must
        // never be empty, while the filled path may be.
        ButtonLookAndFeel::buildGlyph (name, 40.0f, 0.0f, 80.0f, 80.0f, 1.88f, stroked, filled);
        EXPECT_FALSE (stroked.isEmpty()) << name;

        // Glyphs stay inside their box.
        const auto bounds = stroked.getBounds().getUnion (filled.isEmpty() ? stroked.getBounds() : filled.getBounds());
        // One unit of slack on every side allows for how the path bounds are computed.
        EXPECT_TRUE (juce::Rectangle<float> (39.0f, -1.0f, 82.0f, 82.0f).contains (bounds)) << name;
    }

    // Pins the list size, so adding or removing a glyph must also change this count.
    EXPECT_EQ (ButtonLookAndFeel::getGlyphNames().size(), 21);

    // Names outside the list, the empty string among them, give two empty paths and are not
    // accepted as glyph names.
    for (const auto* name : { "Sin", "", "square", "forward/" })
    {
        juce::Path stroked, filled;
        ButtonLookAndFeel::buildGlyph (name, 0.0f, 0.0f, 80.0f, 80.0f, 1.88f, stroked, filled);
        EXPECT_TRUE (stroked.isEmpty() && filled.isEmpty()) << name;
        EXPECT_FALSE (ButtonLookAndFeel::isGlyphName (name)) << name;
    }
}

TEST_F (LookAndFeelTest, LinearSliderPathsAtTheEdges)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setSize (200, 40);
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);

    // At the minimum the value bar is empty.
    SliderLookAndFeel atMinimum;
    // The value argument 0 puts the thumb at the start, so the bar has no width.
    atMinimum.drawLinearSlider (g, 0, 0, 200, 40, 0.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    EXPECT_FLOAT_EQ (atMinimum.valuePath.getBounds().getWidth(), 0.0f);

    // An inactive slider never shows its effective value.
    SliderLookAndFeel inactive;
    inactive.inactive = true;
    inactive.outputShown = true;
    inactive.outputProportion = 0.9f;
    slider.setValue (0.5);
    // Even with outputShown set and a proportion given, the inactive flag alone leaves the output
    // path empty.
    inactive.drawLinearSlider (g, 0, 0, 200, 40, 100.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    EXPECT_TRUE (inactive.outputPath.isEmpty());

    // Centred: left of the centre the bar runs from the thumb to the centre.
    SliderLookAndFeel centred;
    centred.centred = true;
    slider.setValue (0.25);
    // On a 200 px track the centre is at 100. A thumb at 50 gives a bar from 50 to 100, so x = 50
    // and width = 50.
    centred.drawLinearSlider (g, 0, 0, 200, 40, 50.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    EXPECT_EQ (centred.valuePath.getBounds(), juce::Rectangle<float> (50.0f, 0.0f, 50.0f, 40.0f));

    // The cache: an unchanged value and area keep the path; a new value rebuilds it.
    centred.valuePath.clear();
    // A marker path replaces the cached one. If it survives the next draw, that draw did not
    // rebuild the path.
    centred.valuePath.addRectangle (1.0f, 1.0f, 1.0f, 1.0f);
    centred.drawLinearSlider (g, 0, 0, 200, 40, 50.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    EXPECT_EQ (centred.valuePath.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 1.0f, 1.0f));
    slider.setValue (0.75);
    // The thumb moves to 150, right of the centre, so the path is rebuilt to run from 100 to 150.
    centred.drawLinearSlider (g, 0, 0, 200, 40, 150.0f, 0, 0, juce::Slider::LinearHorizontal, slider);
    EXPECT_EQ (centred.valuePath.getBounds(), juce::Rectangle<float> (100.0f, 0.0f, 50.0f, 40.0f));
}

TEST_F (LookAndFeelTest, VerticalSliderNearTheTopPutsItsTextBelowTheThumb)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    // A value of 0.95 puts the thumb at y = 8, near the top, where no room is left for text above
    // it.
    slider.setValue (0.95);
    slider.setSize (60, 160);
    SliderLookAndFeel look;
    look.valueText = "88";

    juce::Image image (juce::Image::ARGB, 60, 160, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff000000));
    look.drawLinearSlider (g, 0, 0, 60, 160, 8.0f, 0, 0, juce::Slider::LinearVertical, slider);

    const auto textBounds = UITest::boundsOfColour (image, { 3, 3, 54, 154 }, juce::Colour (0xffffffff), 60);   // inside the outline
    EXPECT_FALSE (textBounds.isEmpty());
    // All white text pixels start at or below the thumb position.
    EXPECT_GE (textBounds.getY(), 8);
}

TEST_F (LookAndFeelTest, KnobEffectiveArcIsEmptyAtItsOwnValueAndValueTextsComeFromLabels)
{
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 2.0, 1.0);
    slider.setValue (1.0);
    slider.setSize (120, 120);

    SliderLookAndFeel look;
    look.outputShown = true;
    // A proportion of 0.5 on the 0 to 2 range is the slider's own value 1, so the arc between the
    // two positions is almost nothing.
    look.outputProportion = 0.5f;
    juce::Image image (juce::Image::ARGB, 120, 120, true);
    juce::Graphics g (image);
    look.drawRotarySlider (g, 0, 0, 120, 120, 0.5f, -2.0f, 2.0f, slider);
    EXPECT_LT (look.outputPath.getBounds().getWidth(), 0.5f);

    look.valueLabels = { "0 ms", "2 ms", "5 ms" };
    // The labels are indexed by the slider value: value 1 picks the second label and value 2 the
    // third.
    EXPECT_EQ (look.getValueText (slider), "2 ms");
    slider.setValue (2.0);
    EXPECT_EQ (look.getValueText (slider), "5 ms");
    // A fixed valueText takes precedence over the labels.
    look.valueText = "fixed";
    EXPECT_EQ (look.getValueText (slider), "fixed");

    SliderLookAndFeel unbound;
    // With neither labels nor fixed text, the value text is empty.
    EXPECT_EQ (unbound.getValueText (slider), "");
}

TEST_F (LookAndFeelTest, KnobIcons)
{
    for (const auto* name : { "doublefilter", "shape", "warmth", "waveform", "waveform|sin|sqr|duty" })
        EXPECT_FALSE (SliderLookAndFeel::buildKnobIcon (name, 0.5f, 100, 100).isEmpty()) << name;

    // A name that has no icon gives an empty path.
    EXPECT_TRUE (SliderLookAndFeel::buildKnobIcon ("dial", 0.5f, 100, 100).isEmpty());

    // "waveform" alone starts as a sine: its curve crosses the middle at both ends and peaks at a quarter.
    const auto sine = SliderLookAndFeel::buildKnobIcon ("waveform", 0.0f, 100, 100);
    const auto bounds = sine.getBounds();
    // In a 100 x 100 area the sine spans x 34 to 66 and y 50 +/- 16, a 32-unit square centred on
    // the middle.
    EXPECT_NEAR (bounds.getX(), 34.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 66.0f, 0.01f);
    EXPECT_NEAR (bounds.getY(), 50.0f - 16.0f, 0.2f);
    EXPECT_NEAR (bounds.getBottom(), 50.0f + 16.0f, 0.2f);

    // With "duty" the last third of the range narrows the square: at the end the
    // square is high for only 15 % of the period.
    const auto narrow = SliderLookAndFeel::buildKnobIcon ("waveform|sin|sqr|duty", 1.0f, 100, 100);
    // Counts the path points that sit above y = 40 to measure how long the square wave stays high.
    juce::Path::Iterator it (narrow);
    int high = 0, points = 0;

    while (it.next())
    {
        ++points;

        if (it.y1 < 40.0f)
            ++high;
    }

    // The narrowed square is built from 41 points.
    EXPECT_EQ (points, 41);
    EXPECT_EQ (high, 6);   // phases 1/40 .. 6/40 are at or below a duty of 0.15
}

TEST_F (LookAndFeelTest, PopupColumnsFollowTheItemCount)
{
    ComboBoxLookAndFeel look;
    juce::Label label;
    // Pairs of item count and expected minimum column count. The split from one column to two
    // comes between 19 and 20 items, and an empty box still has one column.
    const std::pair<int, int> cases[] = { { 45, 3 }, { 19, 1 }, { 20, 2 }, { 0, 1 } };

    for (const auto& c : cases)
    {
        juce::ComboBox box;

        for (int i = 0; i < c.first; ++i)
            box.addItem ("item " + juce::String (i), i + 1);

        EXPECT_EQ (look.getOptionsForComboBoxPopupMenu (box, label).getMinimumNumColumns(), c.second) << c.first;
    }

    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 22.0f);
    look.largePopupFont = true;
    // largePopupFont raises the popup font from 22 to 46 at this design scale.
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 46.0f);
}
