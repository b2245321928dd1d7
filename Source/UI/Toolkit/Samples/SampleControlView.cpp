/*
 * Lays out the three sample cursors and relays their events. A drag reaches cursorMoved here,
 * which calls the matching delegate method and then re-lays out and repaints. That way the cursor
 * follows the pointer and the loop region follows the cursors. Press and release are forwarded as
 * the bounds of one interaction.
 */
#include "SampleControlView.h"

#include "DesignScale.h"

SampleControlView::SampleControlView (SampleControlViewDelegate* delegate)
    : controlDelegate (delegate)
{
    // Clicks on the view's own area are not taken by it, while its children, the cursors, still
    // receive them.
    setInterceptsMouseClicks (false, true);

    // Kinds and colours are given by cursor index. Start (0) and loop start (2) are opening
    // brackets, and end (1) is a closing one.
    const int kinds[] = { 0, 1, 0 };
    const juce::Colour colours[] = { juce::Colour (0xffff6759), juce::Colour (0xffffcc00), juce::Colour (0xffffa600) };

    for (int i = 0; i < cursorCount; ++i)
        cursors.push_back (std::make_unique<SampleCursor> (kinds[i], i, colours[i], this));

    // The last is added first, so the start cursor lies on top.
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        addAndMakeVisible (**it);
}

SampleControlView::~SampleControlView() = default;

void SampleControlView::resized()
{
    const auto w = getLineThickness() * cursorWidthFactor;

    for (auto& each : cursors)
    {
        float x = 0.0f;

        // With width 400, position 0.5 and a 7-pixel cursor, kind 0 spans 200..207 and kind 1
        // spans 193..200, so the marker edge sits on the position.
        if (each->cursorKind == 0)
            x = (float) getWidth() * each->position;
        else if (each->cursorKind == 1)
            x = (float) getWidth() * each->position - w;
        else
            continue;

        each->setBounds ((int) x, 0, (int) w, getHeight());
    }
}

void SampleControlView::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (loopRegionVisible)
    {
        const auto a = cursors[loopStartCursor]->position;
        const auto b = cursors[endCursor]->position;
        // Each top corner is pulled inwards by s. A 0.2..0.6 loop in 500 pixels with crossfade 0.5
        // has a base of 100..300 and a top of 150..250; crossfade 1 narrows it to a triangle.
        const auto s = (b - a) * width * 0.5f * crossfade;

        juce::Path region;
        region.startNewSubPath (width * a, height);
        region.lineTo (width * b, height);
        region.lineTo (width * b - s, 0.0f);
        region.lineTo (width * a + s, 0.0f);
        region.closeSubPath();

        g.setColour (juce::Colour (0x3300b8f8));
        g.fillPath (region);
    }

    if (anchorVisible)
    {
        g.setColour (juce::Colour (0xffffa600));
        const auto x = width * anchorPosition;
        g.drawLine (x, 0.0f, x, height, getLineThickness());
    }
}

void SampleControlView::cursorPressed (int cursorIndex)
{
    if (controlDelegate != nullptr)
        controlDelegate->cursorDragStarted (cursorIndex);
}

void SampleControlView::cursorReleased (int)
{
    if (controlDelegate != nullptr)
        controlDelegate->cursorDragEnded();
}

void SampleControlView::cursorMoved (int cursorIndex, float position)
{
    if (controlDelegate != nullptr)
    {
        if (cursorIndex == startCursor)
            controlDelegate->sampleStartChanged (position);
        else if (cursorIndex == endCursor)
            controlDelegate->sampleEndChanged (position);
        else if (cursorIndex == loopStartCursor)
            controlDelegate->loopStartChanged (position);
    }

    // The relayout runs even without a delegate, because the cursor itself only stores its
    // position.
    resized();
    repaint();
}
