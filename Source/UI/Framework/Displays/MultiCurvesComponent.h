#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

/**
    A free-running animation of eight sine curves (two rows of four) that
    draws itself at 60 frames per second; a click pauses or resumes it (the
    phase freezes, repainting goes on). It shows no parameter.
*/
class MultiCurvesComponent : public juce::AnimatedAppComponent
{
public:
    MultiCurvesComponent();
    ~MultiCurvesComponent() override;

    void update() override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** Adds the time of one animation step (what update() does with the time since the last one). */
    void advance (int milliseconds) noexcept;

    float brightness = 1.0f;
    bool paused = false;
    float segments = 70.0f;
    int rows = 2;
    int curvesPerRow = 4;
    float curvePhaseSpread = 0.4f;
    float rowPhaseSpread = 0.6f;
    float fullAmplitude = 1.0f;
    float reducedAmplitude = 0.4f;
    bool allFullAmplitude = false;
    float extraThickness = 0.5f;
    float speed = 5.0f;
    std::vector<std::vector<juce::Colour>> curveColours;
    float elapsedMilliseconds = 0.0f;
    float centreY = 0.0f;
    float stepX = 0.0f;
    float phaseStep = 0.0f;
    float pi = 3.1415927f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiCurvesComponent)
};
