#pragma once

#include "ParameterGesture.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    The transfer curve of a single compressor (threshold, ratio, soft knee,
    make-up gain) over -60..0 dB, with a level fill under the curve and a
    diagonal drag that edits two parameters at once: moving right or up raises
    the first, moving right or down raises the second at twice the rate. A
    drag is one undo step and one host gesture.

    Its container fills the five value pointers with five consecutive
    published values (threshold, ratio inverse, knee, level, make-up gain) and
    copies them into the shown fields on each tick (updateShownValues). The
    level uses the peak meter's scale (dB + 100).
*/
class CompressorWindow : public UIView
{
public:
    CompressorWindow() = default;
    ~CompressorWindow() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Copies the five published values into the shown fields; true when any changed.
        Nothing happens without the first pointer. */
    bool updateShownValues();

    /** The transfer path for a W x H area (open: it ends at the right edge). */
    juce::Path createTransferPath (float width, float height) const;

    /** The width of the level fill for a W wide area (0 when no fill is drawn). */
    float getFillWidth (float width) const noexcept;

    /** The dashed identity line of a transfer display (input level = output level) from
        the bottom left to the top right corner of a W x H area, half a line thick. */
    static void drawIdentityLine (juce::Graphics& g, float width, float height, float lineThickness, juce::Colour colour);

    juce::AudioProcessorValueTreeState* state = nullptr;
    const std::atomic<float>* thresholdValue = nullptr;
    const std::atomic<float>* ratioInverseValue = nullptr;
    const std::atomic<float>* kneeValue = nullptr;
    const std::atomic<float>* levelValue = nullptr;
    const std::atomic<float>* makeupGainValue = nullptr;
    juce::RangedAudioParameter* firstParameter = nullptr;
    juce::RangedAudioParameter* secondParameter = nullptr;
    float threshold = 0.0f;
    float ratioInverse = 0.0f;
    float knee = 0.0f;
    float level = 0.0f;
    float makeupGain = 0.0f;
    int pressX = 0, pressY = 0;
    float firstStartNormalised = 0.0f;
    float secondStartNormalised = 1.0f;

private:
    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorWindow)
};
