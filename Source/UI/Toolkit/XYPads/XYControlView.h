#pragma once

#include "Parameter.h"
#include "ParameterGesture.h"
#include "ParameterRangeBinding.h"
#include "UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

/**
    A two-dimensional pad over two parameters: the horizontal position is x,
    the vertical position y (bottom = minimum, top = maximum).

    Used directly it is the plain pad of XYControlContainer<XYControlView>,
    which springs back to the bottom-left corner when released; the filter,
    XY MIDI and Stasis views derive from it and change its settings.

    Its owning XYControlContainer fills the fields below. (Some of them go by
    other names elsewhere: xRange/yRange are the axes [xAxis, yAxis], state is
    [valueTreeState], xOutput/yOutput are [xOutputValue, yOutputValue] and
    dirty is [needsRepaint].)

    Threads: parameterValueChanged runs on whichever thread changed the
    parameter; it only stores a position (atomics) and the container sets the
    dirty flag. Mouse handling, refresh and paint run on the message thread.

    A drag is one undo step and one host gesture for each parameter: the press
    begins both, the release ends them.
*/
class XYControlView : public UIView
{
public:
    XYControlView();
    ~XYControlView() override;

    //==============================================================================
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================
    /** Called on every editor tick through the container: repaints when dirty. */
    virtual void refresh();
    /** Assigns the axis value of a position (0..1) to a host parameter (linear). */
    virtual void setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                           const ParameterRangeBinding* axis);
    /** The position (0..1) of a plain value on an axis (linear). */
    virtual float positionFromValue (float value, const ParameterRangeBinding* axis) const;

    /** Moves the matching axis to a plain value (any thread); nothing for another identifier. */
    void parameterValueChanged (const juce::String& identifier, float plainValue);
    /** Both positions from the state parameters' current values. */
    void updateFromParameters();
    /** Stores the hold flag; switching it off moves the pad to its defaults and assigns
        both parameters from there (message thread only). */
    void setHold (bool shouldHold);

    /** The handle's centre for the current positions in a view of this size. */
    juce::Point<float> getHandleCentre() const;
    /** The handle's diameter (12 line thicknesses, 14 while the mouse is over the pad). */
    float getHandleDiameter() const;

    //==============================================================================
    Parameter* xParameter = nullptr;
    Parameter* yParameter = nullptr;
    std::unique_ptr<ParameterRangeBinding> xRange, yRange;
    juce::RangedAudioParameter* xStateParameter = nullptr;
    juce::RangedAudioParameter* yStateParameter = nullptr;
    juce::AudioProcessorValueTreeState* state = nullptr;
    const std::atomic<float>* xOutput = nullptr;
    const std::atomic<float>* yOutput = nullptr;
    std::atomic<bool> dirty { false };

    std::atomic<float> xPosition { 0.0f }, yPosition { 0.0f };
    float defaultX = 0.0f, defaultY = 0.0f;
    bool dragging = false;
    bool showHandle = true;
    bool handleOnlyWhileDragging = true;
    bool showTint = true;
    /** When set the pad stays where it is released. Written by a listener on any thread. */
    std::atomic<bool> hold { false };
    float lastXOutput = 0.0f, lastYOutput = 0.0f;
    bool mouseOver = false;

protected:
    /** Follows the mouse while dragging: positions clamped to 0..1, both parameters set. */
    void moveToMouse (const juce::MouseEvent&);
    /** Assigns both parameters from the current positions, x first. */
    void setParametersFromPositions();
    /** Begins the drag: a new undo step and a host gesture on both parameters. */
    void beginDrag();
    /** Ends the host gestures of a drag. */
    void endDrag();

    /** The drag's undo step and host gestures; a derived pad may add its own parameters. */
    ParameterGesture gesture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlView)
};
