#pragma once

#include "Parameter.h"
#include "ParameterGesture.h"
#include "UIContainer.h"

#include <memory>
#include <string>
#include <vector>

/**
    A phaser's frequency display: a musical frequency scale (grid lines at
    fixed frequencies over notes 13 to 138) inside a pinched outline, and,
    when notch data is supplied, a coloured band at the notch of each of two
    channels (channel 0 in the upper half, channel 1 in the lower).

    Dragging horizontally sweeps the frequency parameter: the view's full
    width is 127 semitones from where the press started. A drag is one undo
    step and one host gesture. The container draws itself and opens no
    control editor (a right click does nothing).
*/
class PhaserViewContainer : public UIContainer
{
public:
    PhaserViewContainer (Parameter* parameter, Parameter* frequencyParameter, std::string name);
    ~PhaserViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The x of a grid frequency in a view of a width (clamped to the edges). */
    float xForFrequency (float frequency, float width) const noexcept;
    /** The notch band's centre as a fraction of the width, or a value outside 0..1 when skipped. */
    float notchPosition (float note, float gainDb) const noexcept;

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    const float* notchNotes = nullptr;
    const float* notchGainsDb = nullptr;
    juce::Path outlinePath;
    juce::Point<int> mouseDownPosition;
    float mouseDownNote = 0.0f;
    Parameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* frequencyStateParameter = nullptr;
    int minimumNote = 13;
    int maximumNote = 138;
    std::vector<int> majorGridFrequencies { 100, 1000, 10000 };
    std::vector<int> minorGridFrequencies { 20, 30, 40, 50, 60, 80, 90, 200, 300, 400, 500, 600, 800, 900,
                                            2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserViewContainer)
};
