#pragma once

#include "ParameterGesture.h"
#include "ParameterRangeBinding.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/**
    Two thumbs on one horizontal track (the crossover bar): the segments below,
    between and above the thumbs take the three band colours, the two
    frequencies are printed in Hz at the ends. Positions are on the note scale,
    so equal distances are equal musical intervals.

    Dragging a thumb sets its parameter; a press between the thumbs (more than
    0.05 of the track away from both) moves both. A thumb dragged past an end
    of the bar stops at that end, and after every step it sits where its
    parameter's value is. Every drag is one undo step and one host gesture.

    Threads: the positions, the dirty flag and the segment flags may be written
    from any thread (value-tree callbacks, the editor's listener); painting and
    mouse handling run on the message thread.
*/
class DoubleSliderView : public UIView
{
public:
    DoubleSliderView();
    ~DoubleSliderView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    enum DragMode { dragFirst = 0, dragSecond = 1, dragBoth = 2, dragNone = 3 };

    /** The colour a segment is drawn in now (dimmed segments at alpha 0x4c). */
    juce::Colour getSegmentColour (int segment) const;

    /** "N Hz" of a frequency, rounded to the nearest whole number (halves away from zero). */
    static juce::String formatFrequency (float hz);

    std::unique_ptr<ParameterRangeBinding> firstRange, secondRange;
    juce::RangedAudioParameter* firstStateParameter = nullptr;
    juce::RangedAudioParameter* secondStateParameter = nullptr;
    std::atomic<float> firstPosition { 0.0f }, secondPosition { 0.0f };
    float dragStart = 0.0f;
    float firstStart = 0.0f, secondStart = 0.0f;
    juce::AudioProcessorValueTreeState* state = nullptr;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;
    int dragMode = dragNone;
    std::atomic<bool> dirty { false };
    /** Per segment: drawn at alpha 0x4c (a band that is muted). */
    std::array<std::atomic<bool>, 3> segmentDimmed {};
    /** The three segment colours; always three (missing ones keep their defaults). */
    std::vector<juce::Colour> colours { juce::Colour (0xff54bd61), juce::Colour (0xff00b8f8), juce::Colour (0xffff6759) };
    std::unique_ptr<juce::Label> firstLabel, secondLabel;

private:
    void dragStep (const juce::MouseEvent& event);
    /** Puts a thumb at a pointer position (limited to the bar) and assigns its parameter. */
    void moveThumb (std::atomic<float>& position, juce::RangedAudioParameter* parameter,
                    const ParameterRangeBinding& range, float pointer);
    void updateLabels();

    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderView)
};
