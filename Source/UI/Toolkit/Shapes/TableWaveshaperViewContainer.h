#pragma once

#include "ButtonLookAndFeel.h"
#include "OnOffContainer.h"
#include "SliderContainer.h"
#include "TableWaveshaperWindow.h"
#include "UIContainer.h"

#include <memory>
#include <string>

/**
    The table waveshaper's control: like the wavetable view (window, vertical
    and horizontal sliders, "3D"/"2D" toggle, here starting in 2D) plus an
    "Asym"/"Sym" switch for a third parameter in the window's top-left corner.
    Dimming the container dims only its title.
*/
class TableWaveshaperViewContainer : public UIContainer
{
public:
    TableWaveshaperViewContainer (Parameter* first, Parameter* second, Parameter* third, std::string name);
    ~TableWaveshaperViewContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;
    void resized() override;

    /** The toggle's click: mode sink, window mode, new drawing. */
    void toggleClicked();

    std::unique_ptr<juce::ToggleButton> toggle3D;
    ButtonLookAndFeel buttonLookAndFeel;
    std::unique_ptr<TableWaveshaperWindow> window;
    std::unique_ptr<SliderContainer> verticalSlider;
    std::unique_ptr<SliderContainer> horizontalSlider;
    std::unique_ptr<OnOffContainer> symmetrySwitch;
    bool* modeSink = nullptr;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;

protected:
    /** Both drawn parameters. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableWaveshaperViewContainer)
};
