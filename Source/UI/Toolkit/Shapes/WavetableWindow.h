#pragma once

#include "ParameterGesture.h"
#include "TableSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    A table of waveforms and the frame the first parameter selects. In 3D up
    to maxFrames frames are stacked from bottom (first) to top (last) with the
    current frame drawn at its own place in the stack; in 2D only the current
    frame is drawn, centred. A click or drag sets the first parameter from the
    height (top 100, bottom 0) and the second from the x position (left -100,
    right +100); each press is one undo step and one host gesture.

    The window repaints on the editor's tick only when the table, the frame
    count or one of the two published values changed (updateFromSources).
*/
class WavetableWindow : public juce::Component
{
public:
    WavetableWindow();
    ~WavetableWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The source check of every tick: clears what changed and repaints when needed.
        Returns whether it repainted. */
    bool updateFromSources();

    /** Adds the curve of position p (0..1 through the table) to a path. */
    void addFrameCurve (juce::Path& path, float position) const;
    /** The positions the 3D stack draws, for drawnFrames frames. */
    static std::vector<float> stackPositions (size_t drawnFrames);

    /** Switches between 3D and 2D and asks for a new drawing. */
    void setMode3D (bool shouldBe3D);

    juce::AudioProcessorValueTreeState* state = nullptr;
    bool inactive = false;
    juce::Colour colour { 0xff00b8f8 };
    juce::RangedAudioParameter* firstRangedParameter = nullptr;
    juce::RangedAudioParameter* secondRangedParameter = nullptr;
    const std::atomic<float>* firstOutput = nullptr;
    const std::atomic<float>* secondOutput = nullptr;
    TableSource source;
    size_t frameLength = 400;
    size_t maxFrames = 6;
    size_t frameCount = 2;
    size_t drawnFrames = 2;
    juce::Path framesPath, currentPath;
    float lastFirstValue = 0.0f, lastSecondValue = 0.0f;
    bool is3D = true;
    ParameterGesture gesture;

protected:
    /** Drawn before the current frame (the table waveshaper's grid in 2D). */
    virtual void paintBackground (juce::Graphics&) {}
    virtual void clearCachedPaths();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableWindow)
};
