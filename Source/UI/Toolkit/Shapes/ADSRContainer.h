#pragma once

#include "ADSRShape.h"
#include "SliderContainer.h"
#include "UIContainer.h"

#include <memory>
#include <string>
#include <vector>

/**
    An envelope editor: one slider column per bound parameter (attack, decay,
    sustain, release, then extras such as a velocity amount titled
    "VELOCITY"), with the envelope outline drawn over the first four columns
    and updated whenever one of them moves (from the sliders' normalised
    positions, so skewed ranges read as proportions). A right click opens the
    control editor for the column under the pointer.

    Fewer than four parameters show their columns without an outline.
*/
class ADSRContainer : public UIContainer
{
public:
    ADSRContainer (Parameter* parameter, std::vector<Parameter*> parameters, std::string name);
    ~ADSRContainer() override;

    void attachToState (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;
    void resized() override;

    /** Reads the four envelope sliders' proportions into the shape and repaints it. */
    void updateShape();

    /** The column (0-based) under x for a container width, or -1 at or beyond the width. */
    static int columnAt (float x, float width, int columns) noexcept;

    std::vector<Parameter*> parameters;
    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;

protected:
    /** The parameter of the column under the pointer. */
    std::vector<ControlEditorEntry> getControlEditorEntries (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRContainer)
};
