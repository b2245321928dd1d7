// One picture of every look-and-feel state (written to <build>/snapshots/
// look-and-feel-gallery.png for a person to look at), checked by probing named
// pixels: each probe names the cell and the part of the drawing it looks at.

#include "UITestSupport.h"

#include "AppNameButtonLookAndFeel.h"
#include "ButtonLookAndFeel.h"
#include "ComboBoxLookAndFeel.h"
#include "CustomArrowButton.h"
#include "DesignScale.h"
#include "PresetButtonLookAndFeel.h"
#include "SliderLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    // The fill behind every drawing, and the expected colour of probes that should find nothing
    // drawn.
    const juce::Colour background (0xff1d1d1d);
    const juce::Colour accent (0xff00b8f8);
    const juce::Colour white (0xffffffff);
    const juce::Colour black (0xff000000);
    const juce::Colour red (0xffff0000);

    // Accent at alpha 102 of 255 (40%) over the cell background: the colour the probes expect for
    // an inactive or off drawing.
    juce::Colour dimmedOverBackground (juce::Colour c)  { return background.overlaidWith (c.withAlpha ((juce::uint8) 102)); }

    // One drawing at a place of the gallery; its probes are relative to the cell.
    struct Cell
    {
        // Prefixed to each probe's name in failure messages, and matched exactly by areaOf.
        std::string name;
        // Place of the cell in the gallery image; render moves the drawing origin here and clips
        // to it.
        juce::Rectangle<int> area;
        // Runs only at render time, so everything it captures by reference must still be alive
        // then.
        std::function<void (juce::Graphics&)> draw;
        // Coordinates are relative to the cell's top-left corner.
        std::vector<UITest::PixelProbe> probes;
    };

    struct Gallery
    {
        // A fixed 1000 by 620 canvas; any part of a cell beyond it is clipped away.
        juce::Image image { juce::Image::ARGB, 1000, 620, true };
        std::vector<Cell> cells;

        void add (Cell cell)  { cells.push_back (std::move (cell)); }

        // Draws each cell in the order added, under its own saved state: clip to the cell, move
        // the origin, fill the background, then draw. Drawing that spills outside a cell cannot
        // mark a neighbour, and the clip and origin are restored for the next cell.
        void render()
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xff101010));

            for (auto& cell : cells)
            {
                juce::Graphics::ScopedSaveState save (g);
                g.reduceClipRegion (cell.area);
                g.setOrigin (cell.area.getPosition());
                g.setColour (background);
                g.fillRect (0, 0, cell.area.getWidth(), cell.area.getHeight());
                cell.draw (g);
            }
        }

        // Turns cell probes into image probes. The toggle on cell sits at (10, 10), so its box
        // probe at (4, 4) becomes "toggle on: box" at (14, 14).
        std::vector<UITest::PixelProbe> absoluteProbes() const
        {
            std::vector<UITest::PixelProbe> all;

            for (const auto& cell : cells)
                for (auto probe : cell.probes)
                {
                    probe.name = cell.name + ": " + probe.name;
                    probe.x += cell.area.getX();
                    probe.y += cell.area.getY();
                    all.push_back (probe);
                }

            return all;
        }

        // Moves a cell-relative rectangle into image coordinates for the named cell; an unknown
        // name gives an empty rectangle.
        juce::Rectangle<int> areaOf (const std::string& name, juce::Rectangle<int> local) const
        {
            for (const auto& cell : cells)
                if (cell.name == name)
                    return local + cell.area.getPosition();

            return {};
        }
    };

    class LookAndFeelGallery : public testing::Test
    {
    protected:
        // Same design scale as the builder tests, so drawn sizes match the worked numbers below,
        // such as the knob's ring radius.
        void SetUp() override  { UITest::setDesignScale (500.0f, 500.0f); }

        // Toggles: one look-and-feel and one button per cell, kept alive for the drawing.
        juce::ToggleButton& toggle (const juce::String& text, bool on, int w, int h)
        {
            // Each button lives on the heap, so the returned reference stays valid when the vector
            // grows.
            toggles.push_back (std::make_unique<juce::ToggleButton> (text));
            auto& b = *toggles.back();
            b.setSize (w, h);
            // dontSendNotification sets the state without calling listeners.
            b.setToggleState (on, juce::dontSendNotification);
            return b;
        }

        ButtonLookAndFeel& buttonLook()
        {
            // Each cell group gets its own look-and-feel, held like the toggles until the test
            // ends.
            buttonLooks.push_back (std::make_unique<ButtonLookAndFeel>());
            return *buttonLooks.back();
        }

        std::vector<std::unique_ptr<juce::ToggleButton>> toggles;
        std::vector<std::unique_ptr<ButtonLookAndFeel>> buttonLooks;
        Gallery gallery;
    };
}

TEST_F (LookAndFeelGallery, EveryStateAtItsNamedPoints)
{
    //==============================================================================
    // Toggles in the default style, dimmed, square, power, record and glyphs.
    {
        auto& look = buttonLook();
        auto& on = toggle ("", true, 160, 80);
        // When on, the box fills almost the whole cell, including the corners at (4, 4) and (156,
        // 76).
        gallery.add ({ "toggle on", { 10, 10, 160, 80 }, [&] (juce::Graphics& g) { look.drawToggleButton (g, on, false, false); },
                       { { "box", 4, 4, accent }, { "box right", 156, 76, accent } } });

        auto& off = toggle ("", false, 160, 80);
        // Off draws only an accent outline at the left edge and leaves the inside as background.
        gallery.add ({ "toggle off", { 180, 10, 160, 80 }, [&] (juce::Graphics& g) { look.drawToggleButton (g, off, false, false); },
                       { { "outline", 0, 10, accent, 24 }, { "inside", 10, 10, background } } });

        auto& dimmedLook = buttonLook();
        dimmedLook.inactive = true;
        auto& inactiveOn = toggle ("", true, 160, 80);
        // The inactive flag dims the on box to 40% accent over the background.
        gallery.add ({ "toggle inactive", { 350, 10, 160, 80 },
                       [&] (juce::Graphics& g) { dimmedLook.drawToggleButton (g, inactiveOn, false, false); },
                       { { "box", 4, 4, dimmedOverBackground (accent) } } });

        auto& squareLook = buttonLook();
        squareLook.squareShape = true;
        auto& square = toggle ("", true, 160, 80);
        // The square shape is a centred 80 by 80 box spanning x 40 to 120, so x 20 stays
        // background and x 44 is inside.
        gallery.add ({ "toggle square", { 520, 10, 160, 80 },
                       [&] (juce::Graphics& g) { squareLook.drawToggleButton (g, square, false, false); },
                       { { "left of the square", 20, 40, background }, { "square", 44, 4, accent } } });

        auto& customLook = buttonLook();
        customLook.useCustomColours = true;
        customLook.onFillColour = juce::Colour (0xffeee2df);
        customLook.offFillColour = accent;
        customLook.offTextColour = white;
        customLook.gradientFill = true;
        customLook.drawOutline = false;
        customLook.largeText = true;
        auto& tab = toggle ("BANDS", false, 160, 80);
        // With custom colours and no outline, the off tab is a vertical gradient: scaled-down
        // accent at 20% alpha at the top, full accent at the bottom.
        gallery.add ({ "page tab off", { 690, 10, 160, 80 },
                       [&] (juce::Graphics& g) { customLook.drawToggleButton (g, tab, false, false); },
                       { { "gradient top", 80, 0, background.overlaidWith (CommonLookAndFeel::scaled (accent, 0.4f).withAlpha ((juce::uint8) 51)), 12 },
                         { "gradient bottom", 2, 79, accent, 12 } } });
    }

    {
        auto& powerLook = buttonLook();
        // Power glyph with both texts cleared. The on probes find the arc and the stem but no box
        // at (58, 18).
        powerLook.powerIcon = powerLook.drawGlyph = true;
        powerLook.onText = powerLook.offText = {};
        auto& powerOn = toggle ("", true, 160, 80);
        auto& powerOff = toggle ("", false, 160, 80);
        // side 0.6 x 80 = 48 around (80, 40): radius 24
        gallery.add ({ "power on", { 10, 100, 160, 80 }, [&] (juce::Graphics& g) { powerLook.drawToggleButton (g, powerOn, false, false); },
                       { { "arc bottom", 80, 64, accent, 30 }, { "stem", 80, 30, accent, 30 }, { "no box", 58, 18, background } } });
        // Off, the same arc is drawn in the dimmed accent.
        gallery.add ({ "power off", { 180, 100, 160, 80 }, [&] (juce::Graphics& g) { powerLook.drawToggleButton (g, powerOff, false, false); },
                       { { "arc bottom", 80, 64, dimmedOverBackground (accent), 20 } } });

        auto& recordLook = buttonLook();
        recordLook.recordIcon = recordLook.drawGlyph = true;
        auto& recordOn = toggle ("", true, 160, 80);
        auto& recordOff = toggle ("", false, 160, 80);
        // side 0.5 x 80 = 40 around (80, 40); the ring's radius is 20 + 4 lt
        gallery.add ({ "record on", { 350, 100, 160, 80 }, [&] (juce::Graphics& g) { recordLook.drawToggleButton (g, recordOn, false, false); },
                       { { "stop sign", 80, 40, red }, { "ring", 80, 67, juce::Colour (0xffeee2df), 30 }, { "between", 80, 58, background } } });
        gallery.add ({ "record off", { 520, 100, 160, 80 }, [&] (juce::Graphics& g) { recordLook.drawToggleButton (g, recordOff, false, false); },
                       { { "dot", 80, 40, red }, { "dot top", 80, 23, red } } });

        auto& glyphLook = buttonLook();
        glyphLook.drawGlyph = glyphLook.squareShape = true;
        auto& sqr = toggle ("sqr", false, 160, 80);
        auto& serial = toggle ("serial", false, 160, 80);
        // square box 80 x 80 at x 40: L 12, R 68, cx 40, T 20, B 60
        gallery.add ({ "glyph sqr", { 690, 100, 160, 80 }, [&] (juce::Graphics& g) { glyphLook.drawToggleButton (g, sqr, false, false); },
                       { { "top line", 66, 20, white, 30 }, { "bottom line", 94, 60, white, 30 }, { "under the top line", 66, 50, background } } });
        gallery.add ({ "glyph serial", { 860, 100, 130, 80 }, [&] (juce::Graphics& g) { glyphLook.drawToggleButton (g, serial, false, false); },
                       { { "dot", 79, 40, white, 30 } } });
        // Resizing after add still counts, because the lambda draws the button only at render. The
        // wider cell moves the serial dot to x 79.
        serial.setSize (130, 80);   // square box 80 x 80 at x 25: dot at 25 + 68 - 14 = 79
    }

    //==============================================================================
    // Text buttons: plain, highlighted, pressed and dimmed pills.
    {
        auto& look = buttonLook();
        auto& dimmedLook = buttonLook();
        dimmedLook.inactive = true;
        // Static so the lambdas can use the pill without capturing it; it also outlives the
        // rendering.
        static juce::TextButton pill ("PILL");
        pill.setSize (160, 60);

        const std::pair<const char*, std::pair<bool, bool>> states[] = {
            { "pill", { false, false } }, { "pill highlighted", { true, false } }, { "pill pressed", { true, true } } };
        // Expected fill at each pill's centre: plain accent, accent brightened by 0.4 when
        // highlighted, white when pressed. The corner stays background because the pill is
        // rounded.
        const juce::Colour centres[] = { accent, accent.brighter (0.4f), white };

        for (int i = 0; i < 3; ++i)
        {
            // The highlight and press flags are captured by value, because states and st end with
            // this block, long before render calls the lambda.
            const auto st = states[i].second;
            gallery.add ({ states[i].first, { 10 + 170 * i, 190, 160, 60 },
                           [&look, st] (juce::Graphics& g) { look.drawButtonBackground (g, pill, {}, st.first, st.second); },
                           { { "centre", 20, 30, centres[i] }, { "corner", 1, 1, background } } });
        }

        gallery.add ({ "pill inactive", { 520, 190, 160, 60 },
                       [&dimmedLook] (juce::Graphics& g)
                       {
                           // The inactive pill draws its text over the dimmed background, both
                           // with the dimmed look.
                           dimmedLook.drawButtonBackground (g, pill, {}, false, false);
                           dimmedLook.drawButtonText (g, pill, false, false);
                       },
                       { { "centre", 20, 30, dimmedOverBackground (accent) } } });
    }

    //==============================================================================
    // Sliders and knobs, with effective values.
    SliderLookAndFeel verticalLook, centredLook, knobLook, iconLook;
    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setRange (0.0, 1.0);
    // A value of 0.5 over 0 to 1 puts the thumb at y 80 of 160, passed as the slider position
    // below.
    vertical.setValue (0.5);
    vertical.setSize (60, 160);
    verticalLook.valueText = "50";
    verticalLook.outputShown = true;
    // outputShown with outputProportion 0.8 adds a half-scaled accent bar for the effective value.
    verticalLook.outputProportion = 0.8f;
    // thumb at y 80; the effective value at (1 - 0.8) x 160 = 32
    gallery.add ({ "vertical slider", { 10, 260, 60, 160 },
                   [&] (juce::Graphics& g) { verticalLook.drawLinearSlider (g, 0, 0, 60, 160, 80.0f, 0, 0, juce::Slider::LinearVertical, vertical); },
                   { { "value bar", 5, 82, accent, 24 }, { "above the text", 5, 20, background },
                     { "effective bar", 30, 40, CommonLookAndFeel::scaled (accent, 0.5f), 24 }, { "outline", 0, 150, white, 30 } } });

    juce::Slider centred (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    centred.setRange (0.0, 1.0);
    centred.setValue (0.25);
    centred.setSize (200, 40);
    // centred fills from the thumb at x 50 to the centre at x 100, so x 75 is accent and x 150
    // background.
    centredLook.centred = true;
    // thumb at x 50, centre at x 100
    gallery.add ({ "centred slider", { 80, 260, 200, 40 },
                   [&] (juce::Graphics& g) { centredLook.drawLinearSlider (g, 0, 0, 200, 40, 50.0f, 0, 0, juce::Slider::LinearHorizontal, centred); },
                   { { "fill to the centre", 75, 21, accent, 24 }, { "right of the centre", 150, 20, background },
                     { "thumb mark", 50, 20, white, 30 } } });

    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (0.25);
    knob.setSize (120, 120);
    knobLook.valueText = "25";
    knobLook.outputShown = true;
    knobLook.outputProportion = 0.75f;
    // A rotary range of plus and minus 3π/4 around the top. At 0.25 the value angle is -3π/4 +
    // 0.25 × 3π/2 = -3π/8.
    const float start = -2.3561945f, end = 2.3561945f;
    const auto angle = start + 0.25f * (end - start);
    // The ring's radius, about 54.5 at the design scale.
    const auto ringRadius = 60.0f - getDoubleMargin();
    // Angles run clockwise from the top, so x = 60 + r sin a and y = 60 - r cos a. The ring is
    // probed opposite the value, at about (110, 81), and a gap is expected at the value angle, at
    // about (10, 39).
    const auto opposite = angle + juce::MathConstants<float>::pi;
    // outputProportion 0.75 puts the effective angle at 3π/8, so the top of the knob, angle 0,
    // lies on the effective arc between that angle and the value.
    gallery.add ({ "knob", { 290, 260, 120, 120 },
                   [&] (juce::Graphics& g) { knobLook.drawRotarySlider (g, 0, 0, 120, 120, 0.25f, start, end, knob); },
                   { { "ring opposite the gap", (int) std::round (60.0f + ringRadius * std::sin (opposite)),
                       (int) std::round (60.0f - ringRadius * std::cos (opposite)), accent, 40 },
                     { "effective arc", 60, 2, CommonLookAndFeel::scaled (accent, 0.5f), 30 },
                     { "gap", (int) std::round (60.0f + ringRadius * std::sin (angle)),
                       (int) std::round (60.0f - ringRadius * std::cos (angle)), background, 24 } } });

    juce::Slider iconKnob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    iconKnob.setRange (0.0, 1.0);
    iconKnob.setValue (0.5);
    iconKnob.setSize (120, 120);
    // The icon knob has no pixel probes; an area probe later looks for white in its middle.
    iconLook.drawIcon = true;
    iconLook.iconName = "waveform";
    gallery.add ({ "waveform knob", { 420, 260, 120, 120 },
                   [&] (juce::Graphics& g) { iconLook.drawRotarySlider (g, 0, 0, 120, 120, 0.5f, start, end, iconKnob); },
                   {} });

    //==============================================================================
    // Pop-up menu, arrows, preset buttons and the product name button.
    ComboBoxLookAndFeel comboLook;
    // The menu background's top edge is accent at alpha 64 over the background.
    gallery.add ({ "pop-up background", { 550, 260, 160, 60 }, [&] (juce::Graphics& g) { comboLook.drawPopupMenuBackground (g, 160, 60); },
                   { { "top", 80, 0, background.overlaidWith (accent.withAlpha ((juce::uint8) 64)), 6 } } });

    // The two flags go to drawPopupMenuItem as highlighted and ticked, in the order of JUCE's
    // signature.
    const std::pair<const char*, std::pair<bool, bool>> items[] = {
        { "pop-up item", { false, false } }, { "pop-up item highlighted", { true, false } }, { "pop-up item ticked", { false, true } } };
    // Expected item block colours at alpha 178 (about 70%): half-scaled accent when plain, accent
    // brightened by 0.2 when highlighted, full accent when ticked.
    const juce::Colour itemColours[] = { CommonLookAndFeel::scaled (accent, 0.5f), accent.brighter (0.2f), accent };

    for (int i = 0; i < 3; ++i)
    {
        const auto st = items[i].second;
        gallery.add ({ items[i].first, { 720, 260 + 35 * i, 160, 30 },
                       [&comboLook, st] (juce::Graphics& g)
                       {
                           comboLook.drawPopupMenuItem (g, { 0, 0, 160, 30 }, false, true, st.first, st.second, false,
                                                        "Item", {}, nullptr, nullptr);
                       },
                       { { "block", 3, 3, background.overlaidWith (itemColours[i].withAlpha ((juce::uint8) 178)), 6 } } });
    }

    CustomArrowButton next ("next", 0.0f, accent), previous ("previous", 0.5f, accent);
    next.setSize (40, 30);
    previous.setSize (40, 30);
    // side 30 at (5, 0): next's tip at the right, previous's at the left
    gallery.add ({ "arrow next", { 890, 260, 40, 30 }, [&] (juce::Graphics& g) { next.paintEntireComponent (g, false); },
                   { { "body", 9, 15, accent, 12 }, { "outside", 30, 4, background, 24 } } });
    gallery.add ({ "arrow previous", { 940, 260, 40, 30 }, [&] (juce::Graphics& g) { previous.paintEntireComponent (g, false); },
                   { { "body", 31, 15, accent, 12 }, { "outside", 10, 4, background, 24 } } });

    PresetButtonLookAndFeel presetLook;
    juce::TextButton preset ("Save"), disabledPreset ("Save");
    juce::ToggleButton presetToggle ("Mix"), outlinedToggle ("Mix");

    // The four preset buttons share size and colours, so only the enabled flag, the toggle state
    // and one text colour differ below.
    for (auto* b : std::initializer_list<juce::Button*> { &preset, &disabledPreset, &presetToggle, &outlinedToggle })
    {
        b->setSize (160, 40);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff252525));
        b->setColour (juce::TextButton::buttonOnColourId, accent);
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeee2df));
        b->setColour (juce::TextButton::textColourOffId, white);
    }

    disabledPreset.setEnabled (false);
    // Only the text-off colour separates the two toggles. It is transparent here and white on the
    // outlined one, whose left edge the area probe expects to find white.
    presetToggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    presetToggle.setToggleState (true, juce::dontSendNotification);
    outlinedToggle.setToggleState (true, juce::dontSendNotification);

    // Idle, the fill is the button colour and the outline the on-text colour.
    gallery.add ({ "preset button", { 10, 430, 160, 40 }, [&] (juce::Graphics& g) { presetLook.drawButtonBackground (g, preset, {}, false, false); },
                   { { "fill", 80, 20, juce::Colour (0xff252525) }, { "outline", 0, 20, juce::Colour (0xffeee2df), 12 } } });
    // Pressed, the fill switches to the on colour, accent.
    gallery.add ({ "preset button pressed", { 180, 430, 160, 40 }, [&] (juce::Graphics& g) { presetLook.drawButtonBackground (g, preset, {}, true, true); },
                   { { "fill", 80, 20, accent } } });
    // Disabled keeps the fill but darkens the outline by 0.4.
    gallery.add ({ "preset button disabled", { 350, 430, 160, 40 },
                   [&] (juce::Graphics& g) { presetLook.drawButtonBackground (g, disabledPreset, {}, false, false); },
                   { { "fill", 80, 20, juce::Colour (0xff252525) },
                     { "darker outline", 0, 20, juce::Colour (0xffeee2df).darker (0.4f), 12 } } });
    gallery.add ({ "preset toggle without outline", { 520, 430, 160, 40 },
                   [&] (juce::Graphics& g) { presetLook.drawToggleButton (g, presetToggle, false, false); },
                   { { "pill edge", 3, 20, accent, 30 } } });
    gallery.add ({ "preset toggle outlined", { 690, 430, 160, 40 },
                   [&] (juce::Graphics& g) { presetLook.drawToggleButton (g, outlinedToggle, false, false); },
                   {} });

    AppNameButtonLookAndFeel nameLook;
    juce::TextButton nameButton ("whatever the button says");
    nameButton.setSize (320, 80);
    // The product name button has only area probes: white in the top half, and accent without
    // white at the bottom left, whatever the button's own text says.
    gallery.add ({ "product name", { 10, 480, 320, 80 }, [&] (juce::Graphics& g) { nameLook.drawButtonText (g, nameButton, false, false); }, {} });

    //==============================================================================
    gallery.render();
    // The picture is written before any probe is checked, so a failing run also leaves it behind.
    UITest::writePng (gallery.image, "look-and-feel-gallery");

    // Each failing probe is added as its own failure, so one run lists all of them.
    for (const auto& failure : UITest::checkProbes (gallery.image, gallery.absoluteProbes()))
        ADD_FAILURE() << failure;

    // Probes over areas: texts, the icon knob, the outline of a toggle and the name button.
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("toggle on", { 40, 20, 80, 40 }), black, 10)) << "black ON";
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("toggle off", { 40, 20, 80, 40 }), accent, 10)) << "accent OFF";
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("waveform knob", { 30, 30, 60, 60 }), white, 10)) << "icon";
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("preset toggle outlined", { 0, 0, 8, 40 }), white, 60)) << "toggle outline";
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("product name", { 0, 0, 320, 40 }), white, 10)) << "name at the top";
    EXPECT_TRUE (UITest::anyNear (gallery.image, gallery.areaOf ("product name", { 0, 50, 100, 30 }), accent, 10)) << "version at the bottom";
    EXPECT_FALSE (UITest::anyNear (gallery.image, gallery.areaOf ("product name", { 0, 50, 100, 30 }), white, 10)) << "no name at the bottom";
}
