#pragma once

#include "XYControlView.h"

#include <memory>

/**
    A press-and-hold pad over three parameters. While the mouse is held on
    the pad the engage parameter is 1 and x and y follow the mouse; on release
    the engage parameter returns to 0 and x and y keep their last values.

    It shows a centre button and a tapering one-turn spiral in the accent
    colour around it and, while engaged, a time read-out of 50 to 2000 ms from
    the vertical position and a small box with the curve shape chosen by the
    horizontal position. When set by its owner, the icon can show as a
    clock-wise pie of a fraction of a turn (iconProgress), a pulsing white
    wash can lie over the pad (pulsing) and a second line of text can show
    below the read-out (secondLabel).

    The engage parameter may be any host parameter (a boolean switch
    included); without one the pad still moves x and y and shows no read-out.
*/
class StasisXYControlView : public XYControlView
{
public:
    StasisXYControlView();
    ~StasisXYControlView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void refresh() override;

    /** The read-out for a vertical position: "50ms" at the bottom to "2000ms" at the top. */
    static juce::String timeTextFor (float yPosition);
    /** The exponent of the curve box for a horizontal position (5 at the left, 1 in the
        middle, 1 / 2.2 at the right). */
    static float curveExponentFor (float xPosition);
    /** The spiral outline in a 100 x 100 frame. */
    static juce::Path createIconPath();

    std::unique_ptr<ParameterRangeBinding> engageRange;   // [engageAxis]
    juce::RangedAudioParameter* engageStateParameter = nullptr;
    Parameter* engageParameter = nullptr;
    float iconProgress = -1.0f;
    bool pulsing = false;
    int pulseCounter = 0;
    std::unique_ptr<juce::Label> timeLabel;
    std::unique_ptr<juce::Label> secondLabel;
    juce::Path iconPath;
    float labelHeight = 0.0f;
    float curveBoxWidth = 0.0f;
    float cornerMargin = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StasisXYControlView)
};
