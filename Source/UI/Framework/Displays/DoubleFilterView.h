#pragma once

#include "OnOffContainer.h"
#include "ParameterGesture.h"
#include "ParameterRangeBinding.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

/**
    Two filters of one signal path (the sidechain low- and high-pass) as one
    magnitude-response curve over a logarithmic frequency axis from 12 Hz to
    12 * 2^11 Hz and -24..+24 dB, computed from the engine's own
    BiquadCoefficients. One circular handle per enabled filter is dragged for
    frequency (horizontally, on the note scale) and resonance (vertically);
    one on/off switch and one two-line value label per filter sit at the top
    (high-pass on the left, low-pass on the right).

    The curve is evaluated once per pixel column and cached in a path; it is
    rebuilt only after something changed (layout, a parameter, hover, the
    inactive state, a published value), never on a plain repaint.

    Threads: parameterChanged may run on whichever thread changed the
    parameter; it only stores handle coordinates, positions, the enabled flags
    and the dirty flag (atomics). Everything else runs on the message thread.
*/
class DoubleFilterView : public UIView
{
public:
    /** The slots of a filter group and of the view's binding arrays (the second
        filter's slots follow the first's, at secondGroup + slot). */
    enum Slot { frequencySlot = 0, resonanceSlot = 1, gainSlot = 2, stateSlot = 3, secondGroup = 4 };

    /** One filter's parameters in the order frequency, resonance, gain, on/off state;
        gain and state may be null. */
    using FilterGroup = std::array<ParameterBase*, 4>;

    DoubleFilterView (const FilterGroup& first, const FilterGroup& second);
    ~DoubleFilterView() override;

    //==============================================================================
    /** Assigns the value at a position (0..1) of a binding to a host parameter: on the
        note scale for either filter's frequency parameter, linear otherwise. */
    virtual void setParameterFromPosition (float position, juce::RangedAudioParameter* hostParameter,
                                           const ParameterRangeBinding* binding);
    /** (value - minimum) / (maximum - minimum) of a binding into out. */
    virtual void valueToNormalised (float value, float* out, const ParameterRangeBinding* binding);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Looks up the host parameters, attaches the switches, reads the enabled states
        and the published values (the container's attachToState). */
    void attach (juce::AudioProcessorValueTreeState& state);
    /** A value-tree change of a bound parameter (any thread). */
    void parameterValueChanged (const juce::String& identifier, float value);
    /** The editor tick: compares the published values, repaints when dirty. */
    void refresh();

    /** Axis mapping: the x of a frequency and the y of a level in dB, for the current size. */
    float frequencyToX (float hz) const noexcept;
    float levelToY (float db) const noexcept;
    /** The frequency at the x of pixel column i (floating-point division: no staircase,
        no division by zero on narrow views). */
    double frequencyOfColumn (int column) const noexcept;

    /** "12000 Hz\n-3.0 dB" */
    static juce::String formatValueLabel (float hz, float resonanceDb);

    /** Whether a filter (0 first, 1 second) is enabled; the centre of its handle. */
    bool isFilterEnabled (int filter) const noexcept  { return filter == 0 ? firstEnabled.load() : secondEnabled.load(); }
    juce::Point<float> getHandleCentre (int filter) const;

    //==============================================================================
    std::array<std::unique_ptr<ParameterRangeBinding>, 8> bindings;
    std::array<juce::RangedAudioParameter*, 8> hostParameters {};
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<ParameterBase*, 8> parameters {};

    std::atomic<float> firstNormalisedX { 0.0f }, firstNormalisedY { 0.0f };
    std::atomic<bool> firstEnabled { false };
    std::atomic<float> secondNormalisedX { 0.0f }, secondNormalisedY { 0.0f };
    std::atomic<bool> secondEnabled { false };

    float minimumFrequency = 12.0f;
    /** Width of the axis in octaves; the right edge is 12 * 2^11 = 24576 Hz. */
    juce::uint64 octaves = 11;
    float decibelRange = 24.0f;
    std::atomic<bool> dirty { false };

    std::unique_ptr<OnOffContainer> firstSwitch;
    std::unique_ptr<juce::Label> firstValueLabel;
    std::unique_ptr<OnOffContainer> secondSwitch;
    std::unique_ptr<juce::Label> secondValueLabel;

    bool dragging = false;
    bool draggingFirst = false;
    std::atomic<int> firstHandleX { 0 }, firstHandleY { 0 }, secondHandleX { 0 }, secondHandleY { 0 };

    juce::Path responsePath, firstHandlePath, secondHandlePath, outputResponsePath;

    /** Published values (first frequency, resonance, gain; second ...), null when none. */
    std::array<const std::atomic<float>*, 6> outputs {};
    std::array<float, 6> lastOutputs {};

    bool mouseOver = false;
    int mouseX = 0, mouseY = 0;
    bool firstIsNearest = true;

    juce::Colour firstColour { 0x00000000 }, secondColour { 0x00000000 };
    /** BiquadCoefficients type codes: low-pass and high-pass. */
    int firstFilterType = 0;
    int secondFilterType = 1;

    /** The sample rate the displayed response is designed at. */
    static constexpr double displaySampleRate = 44100.0;
    /** The highest frequency the display evaluates: 44100 / 2.01. */
    static constexpr float maximumDisplayFrequency = (float) (displaySampleRate / 2.01);

private:
    void rebuildPaths();
    void buildResponse (juce::Path& path, float f1, float q1, float g1, float f2, float q2, float g2);
    void updateValueLabels (float f1, float q1, float f2, float q2);
    void dragTo (const juce::MouseEvent&);
    void updateHandlePositionsFromHost();
    float hostValue (int slot) const;

    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterView)
};
