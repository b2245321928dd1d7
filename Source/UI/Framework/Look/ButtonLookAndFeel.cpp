/*
 * Paints the design's buttons from option fields that owners set. Text buttons become pills
 * coloured by press, hover and inactive state, with black text. Toggle buttons are drawn in a box
 * from getToggleBox, as a filled or outlined box with text, a power icon, a record icon or a named
 * vector glyph. Named glyphs are built by buildGlyph into a stroked path and a filled path, in
 * coordinates relative to the toggle box.
 */
#include "ButtonLookAndFeel.h"

#include "DesignScale.h"

#include <cmath>
#include <iterator>

namespace
{
    const juce::Colour white (0xffffffff);
    const juce::Colour black (0xff000000);

    // Builds a glyph from coordinates relative to its box's top-left corner.
    struct GlyphBuilder
    {
        // The box's top-left corner that every point is offset by.
        float x0, y0;
        // Receives lines and curves; the caller strokes this path.
        juce::Path& stroked;
        // Receives triangles and dots; the caller fills this path.
        juce::Path& filled;

        juce::Point<float> at (float x, float y) const  { return { x0 + x, y0 + y }; }

        void polyline (std::initializer_list<juce::Point<float>> points)
        {
            // The first point opens a new sub-path, so separate polylines never join each other or
            // an earlier stroke.
            bool first = true;

            for (auto p : points)
            {
                if (first)
                    stroked.startNewSubPath (at (p.x, p.y));
                else
                    stroked.lineTo (at (p.x, p.y));

                first = false;
            }
        }

        void lineTo (float x, float y)   { stroked.lineTo (at (x, y)); }
        void start (float x, float y)    { stroked.startNewSubPath (at (x, y)); }

        void cubicTo (float x1, float y1, float x2, float y2, float x3, float y3)
        {
            stroked.cubicTo (at (x1, y1), at (x2, y2), at (x3, y3));
        }

        void triangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
        {
            filled.addTriangle (at (a.x, a.y), at (b.x, b.y), at (c.x, c.y));
        }

        void dot (float cx, float cy, float diameter)
        {
            // cx and cy are the dot's centre, so the ellipse's corner is moved back by half the
            // diameter.
            filled.addEllipse (x0 + cx - 0.5f * diameter, y0 + cy - 0.5f * diameter, diameter, diameter);
        }
    };
}

ButtonLookAndFeel::ButtonLookAndFeel() = default;
ButtonLookAndFeel::~ButtonLookAndFeel() = default;

//==============================================================================
void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool isHighlighted, bool isDown)
{
    auto colour = accentColour;

    // Pressed beats hovered, and inactive dims whichever colour was chosen; the backgroundColour
    // argument is ignored.
    if (isDown)
        colour = white;
    else if (isHighlighted)
        colour = accentColour.brighter (0.4f);

    if (inactive)
        colour = dimmed (colour);

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    g.setColour (colour);
    // A corner radius of half the height gives fully rounded ends.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.5f * h);
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    auto font = getDesignFont();

    // largeText overrides the design font's height with 0.9 of the button height.
    if (largeText)
        font.setHeight (0.9f * (float) buttonHeight);

    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    auto font = getTextButtonFont (button, button.getHeight());
    // Keeps the text height between 0.1 and 0.8 of the button height; with h = 30, a 14 px font
    // stays at 14 and a 40 px font becomes 24.
    const auto th = std::max (std::min (font.getHeight(), 0.8f * h), 0.1f * h);
    font.setHeight (th);

    g.setFont (font);
    g.setColour (black);
    // The text rectangle is exactly one text height tall, centred vertically across the full
    // width.
    g.drawFittedText (button.getButtonText(), juce::Rectangle<int> (0, (int) (0.5f * h - 0.5f * th), (int) w, (int) th),
                      juce::Justification::centred, 2);
}

juce::String ButtonLookAndFeel::getToggleText (const juce::Button& button) const
{
    auto text = button.getButtonText();

    // The button's own text wins. onText and offText are used only for an empty text.
    if (text.isEmpty())
        text = button.getToggleState() ? onText : offText;

    // With maxTextLength 3, "BYPASS" is shown as "BYP"; values of 0 or below keep the whole text.
    if (maxTextLength > 0 && text.length() > maxTextLength)
        text = text.substring (0, maxTextLength);

    return text;
}

juce::Rectangle<float> ButtonLookAndFeel::getToggleBox (float w, float h) const noexcept
{
    auto bw = w, bh = h;

    if (powerIcon || recordIcon || squareShape)
    {
        // The square's side is the shorter edge, scaled by 0.6 for the power icon and by 0.5 for
        // the record icon, and by both when both flags are set. A 40 x 20 button with powerIcon
        // gets a 12 px square at (14, 4).
        auto side = std::min (w, h);

        if (powerIcon)
            side *= 0.6f;

        if (recordIcon)
            side *= 0.5f;

        bw = bh = side;
    }

    return { 0.5f * (w - bw), 0.5f * (h - bh), bw, bh };
}

void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    const auto on = button.getToggleState();
    const auto lt = getLineThickness();
    const auto ht = getHalfLineThickness();

    // Without custom colours, the accent colour fills the box in both states.
    auto fill = useCustomColours ? (on ? onFillColour : offFillColour) : accentColour;

    if (inactive)
        fill = dimmed (fill);

    g.setColour (fill);

    const auto box = getToggleBox (w, h);
    const auto x0 = box.getX(), y0 = box.getY(), bw = box.getWidth(), bh = box.getHeight();

    if (! powerIcon && ! recordIcon)
    {
        if (on)
        {
            g.fillRect (box);
            // The box is filled only when on, and the colour then switches for the text drawn on
            // top of it.
            g.setColour (useCustomColours ? onTextColour : black);
        }
        else
        {
            if (gradientFill)
            {
                // The off gradient runs from a darkened, mostly transparent version of
                // offFillColour at the top to offFillColour at the bottom of the button.
                g.setGradientFill (juce::ColourGradient (scaled (offFillColour, 0.4f).withAlpha ((juce::uint8) 51), 0.0f, 0.0f,
                                                         offFillColour, 0.0f, h, false));
                g.fillRect (box);
            }

            if (drawOutline)
                g.drawRect (box, ht);

            // Without custom colours, off text keeps the fill colour set above.
            if (useCustomColours)
                g.setColour (offTextColour);
        }
    }

    if (! drawGlyph)
    {
        const auto text = getToggleText (button);
        auto font = getDesignFont();
        // Text height is kept between 0.1 and 0.9 of the button height. largeText then sets the
        // font to 0.6 of the height, while the text rectangle still uses the clamped height.
        const auto th = std::max (std::min (font.getHeight(), 0.9f * h), 0.1f * h);
        font.setHeight (th);

        if (largeText)
            font.setHeight (0.6f * h);

        g.setFont (font);
        g.drawFittedText (text, juce::Rectangle<int> (0, (int) (0.5f * h - 0.5f * th), (int) w, (int) th),
                          juce::Justification::centred, 2);
        return;
    }

    // Colour for named glyphs; the power icon sets its own colour below and the record icon sets
    // its own colours.
    g.setColour (inactive ? juce::Colour (0x66ffffff) : white);
    const juce::PathStrokeType stroke (lt, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    if (powerIcon)
    {
        // The power icon shows its state by colour alone: the accent colour when on, dimmed when
        // off.
        g.setColour (on ? accentColour : dimmed (accentColour));
        const auto cx = x0 + 0.5f * bw, cy = y0 + 0.5f * bh;
        juce::Path path;
        path.startNewSubPath (cx, cy);
        path.lineTo (cx, y0);
        // A stem from the centre to the box's top edge, plus an arc on the box's inscribed
        // ellipse.
        path.addCentredArc (cx, cy, 0.5f * bw, 0.5f * bh, 0.0f, 0.62831855f, 5.6548667f, true);
        g.strokePath (path, juce::PathStrokeType (1.5f * lt, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    else if (recordIcon)
    {
        juce::Path ring;
        // The ring sits 4 line thicknesses outside the box on every side.
        ring.addEllipse (x0 - 4.0f * lt, y0 - 4.0f * lt, bw + 8.0f * lt, bh + 8.0f * lt);
        g.setColour (juce::Colour (0xffeee2df));
        g.strokePath (ring, juce::PathStrokeType (3.0f * lt, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        g.setColour (juce::Colour (0xffff0000));

        // On draws a rounded square covering the central 60% of the box; off draws a circle
        // filling the box.
        if (on)
            g.fillRoundedRectangle (x0 + 0.2f * bw, y0 + 0.2f * bh, 0.6f * bw, 0.6f * bh, 3.0f * lt);
        else
            g.fillEllipse (x0, y0, bw, bh);
    }
    else
    {
        juce::Path stroked, filled;
        // A text that names no glyph leaves both paths empty, so nothing is drawn.
        buildGlyph (button.getButtonText(), x0, y0, bw, bh, lt, stroked, filled);

        if (! filled.isEmpty())
            g.fillPath (filled);

        if (! stroked.isEmpty())
            g.strokePath (stroked, stroke);
    }
}

//==============================================================================
namespace
{
    // The order here is the order getGlyphNames returns.
    constexpr const char* glyphNames[] = { "sin", "tri", "saw", "isaw", "sqr", "rand", "lowpass", "hipass",
                                           "bandpass", "notch", "lowshelf", "stop", "rampUpAndDown", "rampDown",
                                           "rampUp", "serial", "parallel2", "parallel4", "forward",
                                           "forward/forward", "forward/backward" };
}

juce::StringArray ButtonLookAndFeel::getGlyphNames()
{
    return juce::StringArray (glyphNames, (int) std::size (glyphNames));
}

bool ButtonLookAndFeel::isGlyphName (const juce::String& text)
{
    // Exact, case-sensitive comparison against each entry.
    for (const auto* name : glyphNames)
        if (text == name)
            return true;

    return false;
}

void ButtonLookAndFeel::buildGlyph (const juce::String& name, float x0, float y0, float bw, float bh,
                                    float lt, juce::Path& stroked, juce::Path& filled)
{
    // Clearing first means the outputs hold only this glyph, and stay empty for an unknown name.
    stroked.clear();
    filled.clear();

    GlyphBuilder p { x0, y0, stroked, filled };
    // The glyph spans 15% to 85% of the box width. In a 40 x 20 box, L = 6, R = 34, G = 28 and cx
    // = 20.
    const auto L = 0.15f * bw, R = 0.85f * bw, G = R - L, cx = L + 0.5f * G;
    // T and B are 25% and 75% of the height, so D is negative and adding multiples of D to B moves
    // upward. In a 40 x 20 box, T = 5, B = 15, D = -10 and cy = 10.
    const auto T = 0.25f * bh, B = 0.75f * bh, D = T - B, cy = B + 0.5f * D;
    using Pt = juce::Point<float>;

    if (name == "sin")
    {
        p.start (L, cy);

        // Two hundred steps from L, with an amplitude of half of D about cy, so the wave stays
        // between T and B.
        for (int i = 0; i < 200; ++i)
            p.lineTo (L + (float) i * G / 200.0f,
                      cy + 0.5f * D * (float) std::sin ((double) i / 200.0 / 0.1570796326795));
    }
    else if (name == "tri")       p.polyline ({ Pt (L, cy), Pt (L + 0.25f * G, T), Pt (L + 0.75f * G, B), Pt (R, cy) });
    else if (name == "saw")       p.polyline ({ Pt (L, B), Pt (R, T), Pt (R, B) });
    else if (name == "isaw")      p.polyline ({ Pt (L, T), Pt (R, B), Pt (R, T) });
    else if (name == "sqr")       p.polyline ({ Pt (L, cy), Pt (L, T), Pt (cx, T), Pt (cx, B), Pt (R, B), Pt (R, cy) });
    else if (name == "rand")
    {
        static const int levels[] = { 400, 753, 104, 333, 912, 543 };
        p.start (L, cy);

        for (int k = 0; k < 6; ++k)
        {
            // Each of the six steps sits at a per-mille fraction of D above B, cut to whole
            // pixels. With D = -10 and level 400, y = 15 + (int) -4 = 11.
            const auto y = B + (float) (int) ((float) (int) D * (float) levels[k] / 1000.0f);
            // The step edges are also cut to whole pixels.
            p.lineTo ((float) (int) (L + (float) k * G / 6.0f), y);
            p.lineTo ((float) (int) (L + (float) (k + 1) * G / 6.0f), y);
        }
    }
    else if (name == "lowpass")
    {
        const auto y1 = B + 0.75f * D;
        p.polyline ({ Pt (L, y1), Pt (L + 0.4f * G, y1) });
        // A flat line at three quarters of the height, then a curve down to the bottom right.
        p.cubicTo (L + 0.69f * G, y1, L + 0.7f * G, B + 1.5f * D, R, B);
    }
    else if (name == "hipass")
    {
        p.start (L, B);
        // The mirror of lowpass: rises from the bottom left to the three-quarter level, then runs
        // flat to R.
        p.cubicTo (L + 0.3f * G, B + 1.5f * D, L + 0.29f * G, B + 0.75f * D, L + 0.6f * G, B + 0.75f * D);
        p.lineTo (R, B + 0.75f * D);
    }
    else if (name == "bandpass")
    {
        p.polyline ({ Pt (L, B), Pt (L + 0.25f * G, B) });
        // A flat bottom line with a hump in the middle quarter-to-three-quarter span.
        p.cubicTo (L + 0.5f * G, B + 1.15f * D, L + 0.5f * G, B + 1.15f * D, L + 0.75f * G, B);
        p.lineTo (R, B);
    }
    else if (name == "notch")
    {
        const auto y1 = B + 0.75f * D;
        p.polyline ({ Pt (L, y1), Pt (L + 0.35f * G, y1) });
        // A flat line at three quarters of the height with a dip that passes below B.
        p.cubicTo (L + 0.5f * G, B - 0.15f * D, L + 0.5f * G, B - 0.15f * D, L + 0.65f * G, y1);
        p.lineTo (R, y1);
    }
    else if (name == "lowshelf")
    {
        // Two flat levels, at 35% and 75% of the height, joined by a curve.
        const auto y1 = B + 0.35f * D, y2 = B + 0.75f * D;
        p.polyline ({ Pt (L, y1), Pt (L + 0.25f * G, y1) });
        p.cubicTo (L + 0.5f * G, y1, L + 0.5f * G, y2, L + 0.75f * G, y2);
        p.lineTo (R, y2);
    }
    else if (name == "stop")
        p.polyline ({ Pt (L, T), Pt (L + 0.2f * G, T), Pt (L + 0.2f * G, B), Pt (L + 0.8f * G, B), Pt (L + 0.8f * G, T), Pt (R, T) });
    else if (name == "rampUpAndDown")
        p.polyline ({ Pt (L, T), Pt (L + 0.2f * G, T), Pt (L + 0.4f * G, B), Pt (L + 0.6f * G, B), Pt (L + 0.8f * G, T), Pt (R, T) });
    else if (name == "rampDown")
        p.polyline ({ Pt (L, T), Pt (L + 0.2f * G, T), Pt (L + 0.5f * G, B), Pt (L + 0.8f * G, B), Pt (L + 0.8f * G, T), Pt (R, T) });
    else if (name == "rampUp")
        p.polyline ({ Pt (L, T), Pt (L + 0.2f * G, T), Pt (L + 0.2f * G, B), Pt (L + 0.5f * G, B), Pt (L + 0.8f * G, T), Pt (R, T) });
    else if (name == "serial")
    {
        // A dot near the right end, with a line from R back to the centre, fanning out to four
        // inputs on the left.
        p.dot (R - 0.25f * G, cy, 0.2f * G);
        p.polyline ({ Pt (R, cy), Pt (cx, cy) });

        for (int i = 0; i < 4; ++i)
        {
            // The four inputs are spaced evenly between B and T, each centred in a quarter of the
            // height.
            const auto yi = B + ((float) i + 0.5f) * D / 4.0f;
            p.polyline ({ Pt (cx, cy), Pt (L + 0.25f * G, yi), Pt (L, yi) });
        }
    }
    else if (name == "parallel2")
    {
        p.polyline ({ Pt (R, cy), Pt (R - 0.25f * G, cy) });

        for (int j = 0; j < 2; ++j)
        {
            // The two branches are centred in the lower and upper halves. Each has a dot at cx and
            // splits into two inputs a quarter of the height apart.
            const auto yj = B + ((float) j + 0.5f) * D / 2.0f;
            p.dot (cx, yj, 0.2f * G);
            p.polyline ({ Pt (R - 0.25f * G, cy), Pt (cx, yj), Pt (L + 0.25f * G, yj) });

            for (int k = 0; k < 2; ++k)
            {
                const auto yk = yj + ((float) k - 0.5f) * D / 4.0f;
                p.polyline ({ Pt (L + 0.25f * G, yj), Pt (L + G / 6.0f, yk), Pt (L, yk) });
            }
        }
    }
    else if (name == "parallel4")
    {
        p.polyline ({ Pt (R, cy), Pt (R - 0.25f * G, cy) });

        for (int i = 0; i < 4; ++i)
        {
            const auto yi = B + ((float) i + 0.5f) * D / 4.0f;
            // Four branches, each with a dot at a quarter of the width and running to its own
            // input on the left.
            p.dot (L + 0.25f * G, yi, 0.2f * G);
            p.polyline ({ Pt (R - 0.25f * G, cy), Pt (cx, yi), Pt (L, yi) });
        }
    }
    else if (name == "forward" || name == "forward/forward" || name == "forward/backward")
    {
        // The arrowheads' size is 40% of the glyph height; in a 40 x 20 box, J = 4.
        const auto J = 0.4f * (B - T);

        if (name == "forward")
        {
            p.polyline ({ Pt (L, cy), Pt (R, cy) });
            p.polyline ({ Pt (R, T), Pt (R, B) });
            // A line to R with a vertical bar at R, and a filled arrowhead pointing right at cy.
            p.triangle (Pt (R, cy), Pt (R - J, cy - J), Pt (R - J, cy + J));
        }
        else if (name == "forward/forward")
        {
            // The lines stop one line thickness short of R, leaving the tip to the filled
            // arrowhead.
            p.polyline ({ Pt (L, cy - J), Pt (R - lt, cy - J) });
            p.polyline ({ Pt (L, cy + J), Pt (R - lt, cy + J) });
            p.triangle (Pt (R, cy - J), Pt (R - J, cy), Pt (R - J, cy - 2.0f * J));
            p.triangle (Pt (R, cy + J), Pt (R - J, cy), Pt (R - J, cy + 2.0f * J));
        }
        else
        {
            p.polyline ({ Pt (L, cy - J), Pt (R - lt, cy - J) });
            // The lower line starts one line thickness in from L, since its arrowhead points left.
            p.polyline ({ Pt (L + lt, cy + J), Pt (R, cy + J) });
            p.triangle (Pt (R, cy - J), Pt (R - J, cy), Pt (R - J, cy - 2.0f * J));
            p.triangle (Pt (L, cy + J), Pt (L + J, cy), Pt (L + J, cy + 2.0f * J));
        }
    }
}
