#pragma once

#include "ButtonLookAndFeel.h"
#include "SliderContainer.h"
#include "UIContainer.h"
#include "WavetableWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

/**
    A table of waveforms with the frame the first parameter selects: the
    window, a vertical slider for the first parameter, a horizontal slider for
    the second and a "3D"/"2D" toggle (3D at first). The container is
    refreshed on every tick and repaints the window only when its sources or
    the two published values changed.

    A right click on the container's own area opens the control editor with
    both parameters; the sliders handle their own right clicks.
*/
class WavetableViewContainer : public UIContainer
{
public:
    WavetableViewContainer (Parameter* first, Parameter* second, std::string name);
    ~WavetableViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void setInactive (bool shouldBeInactive) override;
    void refresh() override;
    void resized() override;

    /** The toggle's click: mode sink, window mode, new drawing. */
    void toggleClicked();

    /** Connects a window to the state: ranged parameters and published values (both checked). */
    static void attachWindow (WavetableWindow& window, juce::AudioProcessorValueTreeState& state,
                              Parameter* first, Parameter* second);

    /** Sets up the children every wavetable-style view shares: the sliders' titles
        hidden, the "3D"/"2D" toggle in the container's colours starting in the given
        mode and calling onToggle, window, sliders and toggle added in that order and
        the horizontal slider laid flat. */
    static void setUpChildren (UIContainer& container, juce::Component& window,
                               SliderContainer& vertical, SliderContainer& horizontal,
                               juce::ToggleButton& toggle, ButtonLookAndFeel& lookAndFeel,
                               bool startIn3D, std::function<void()> onToggle);

    /** A toggle click: writes the mode to the sink (if any) and switches the window. */
    static void applyToggle (const juce::ToggleButton& toggle, bool* modeSink, WavetableWindow& window);

    /** Lays out window, sliders and toggle with the inner-width proportions c1, c2. */
    static void layOut (UIContainer& container, juce::Component& window, juce::Component& vertical,
                        juce::Component& horizontal, juce::Component& toggle, float c1, float c2);

    std::unique_ptr<juce::ToggleButton> toggle3D;
    ButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<WavetableWindow> window;
    std::unique_ptr<SliderContainer> verticalSlider;
    std::unique_ptr<SliderContainer> horizontalSlider;
    bool* modeSink = nullptr;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

protected:
    /** Both parameters. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableViewContainer)
};
