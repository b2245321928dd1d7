#pragma once

#include "ButtonLookAndFeel.h"
#include "ParameterGesture.h"
#include "SampleView.h"
#include "UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

/** The last value of one bound parameter, converted for the display, waiting for the next tick. */
struct SampleParameterSlot
{
    int parameterIndex = -1;
    std::atomic<float> value { 0.0f };
    std::atomic<bool> pending { false };
};

/**
    The sample display control: a zoomable view of the sample's channels with
    start, end and loop start cursors and a loop region, bound to eight
    parameters in this order: reverse, gain (dB), start, end, loop start (all
    three percent), loop mode, loop on, crossfade (percent).

    Parameter changes may arrive on any thread: the listener only stores the
    converted value and raises the slot's pending flag (both atomic);
    refresh() applies pending values on the editor's tick, so several changes
    between two ticks show only the last. Dragging a cursor sets the start,
    end or loop start parameter (0..100 %), one undo step and one host gesture
    from the press to the release.

    A list of fewer than eight parameters leaves the missing slots unbound;
    cursor drags before attachToState change nothing.
*/
class SampleViewContainer : public UIContainer,
                            public SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    SampleViewContainer (ParameterUI* parameter, std::vector<Parameter*> parameters, std::string name);
    ~SampleViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void refresh() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void sampleStartChanged (float position) override;
    void sampleEndChanged (float position) override;
    void loopStartChanged (float position) override;
    void cursorDragStarted (int cursorIndex) override;
    void cursorDragEnded() override;

    /** Shows or hides the loop region and loop start cursor from loopOn, loopMode and crossfade. */
    void updateLoopRegion();

    /** A bound parameter's plain value as its slot stores it (see the class comment). */
    static float convertForSlot (int slot, float plainValue) noexcept;

    static constexpr int boundParameterCount = 8;
    enum Slot { reverseSlot, gainSlot, startSlot, endSlot, loopStartSlot, loopModeSlot, loopOnSlot, crossfadeSlot };

    std::unique_ptr<SampleView> sampleView;
    std::unique_ptr<juce::FileChooser> fileChooser;
    ButtonLookAndFeel buttonLookAndFeel;
    std::vector<Parameter*> boundParameters;
    juce::RangedAudioParameter* startParameter = nullptr;
    juce::RangedAudioParameter* endParameter = nullptr;
    juce::RangedAudioParameter* loopStartParameter = nullptr;
    int loopMode = 0;
    int loopOn = 0;
    float crossfade = 0.0f;
    std::vector<std::unique_ptr<SampleParameterSlot>> parameterSlots;
    juce::AudioProcessorValueTreeState* state = nullptr;
    ParameterGesture cursorGesture;

private:
    void apply (int slot, float value);
    void applyGain (float factor);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleViewContainer)
};
