/*
 * An envelope editor with one SliderContainer per parameter, the container's own first. The first
 * four sliders call updateShape on every change, and updateShape copies their normalised positions
 * into the ADSRShape drawn across those four columns. attachToState attaches every slider and then
 * reads the outline once. A right click maps to the parameter of the column under the pointer.
 */
#include "ADSRContainer.h"

#include "CustomSlider.h"
#include "DesignScale.h"
#include "OutputSlotSource.h"
#include "Parameter.h"

ADSRContainer::ADSRContainer (Parameter* ownParameter, std::vector<Parameter*> further, std::string containerName)
    : UIContainer (ownParameter, containerName),
      shape (std::make_unique<ADSRShape>())
{
    hideTitle();

    parameters.push_back (ownParameter);
    parameters.insert (parameters.end(), further.begin(), further.end());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto slider = std::make_unique<SliderContainer> (parameters[i], std::string(), std::vector<std::string>());
        // Margins are switched off and resized is called so the slider lays out without them.
        slider->leftMargin = slider->rightMargin = slider->topMargin = slider->bottomMargin = false;
        slider->resized();

        // Indices 0 to 3 are the envelope columns, untitled. A later parameter is titled only if
        // its identifier contains "Velocity" in that exact case.
        if (i <= 3)
        {
            slider->hideTitle();
            slider->getSlider().onValueChange = [this] { updateShape(); };
        }
        else if (parameters[i] != nullptr && parameters[i]->identifier.find ("Velocity") != std::string::npos)
        {
            slider->setTitle ("VELOCITY");
        }

        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }

    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    // `shape` is declared after `sliders`, so it is destroyed first. With the callbacks cleared,
    // no slider change during teardown can reach updateShape.
    for (auto& slider : sliders)
        slider->getSlider().onValueChange = nullptr;
}

void ADSRContainer::updateShape()
{
    // With fewer than four sliders the outline keeps its last values, initially all 0.
    if (sliders.size() < 4)
        return;

    const auto proportion = [this] (size_t i)
    {
        auto& s = sliders[i]->getSlider();
        // Using the proportion of the slider's length means a skewed range reads as its on-screen
        // position.
        return (float) s.valueToProportionOfLength (s.getValue());
    };

    shape->attack = proportion (0);
    shape->decay = proportion (1);
    shape->sustain = proportion (2);
    shape->release = proportion (3);
    shape->repaint();
}

void ADSRContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    // hasOutput is only ever set here, never cleared.
    if (parameter != nullptr && OutputSlotSource::find (state, parameter->index).hasValues())
        hasOutput = true;

    for (auto& slider : sliders)
        slider->attachToState (state);

    // Reading the outline after attaching makes it show the loaded values without waiting for a
    // slider change.
    updateShape();
}

void ADSRContainer::setAccentColour (juce::Colour colour)
{
    for (auto& slider : sliders)
        slider->setAccentColour (colour);
}

void ADSRContainer::refresh()
{
    for (auto& slider : sliders)
        slider->refresh();
}

void ADSRContainer::resized()
{
    UIContainer::resized();

    const auto w = (float) getWidth();
    const auto l = getLeftMargin();
    const auto y0 = getTopMargin() + (titleShown ? titleHeight : 0.0f);
    const auto d = w - l - getRightMargin();
    const auto e = (float) getHeight() - getBottomMargin();
    // Columns are equal, d / n wide; the jmax avoids dividing by zero when there are no sliders.
    const auto n = (float) juce::jmax ((size_t) 1, sliders.size());

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto fi = (float) i;

        if (i < 4)
        {
            sliders[i]->setBounds ((int) (fi * d / n + l), (int) y0, (int) (d / n), (int) (e - y0));
        }
        else
        {
            // With w = 400, no margins and n = 5, columns are 80 px wide and g = 6. Slider 4 then
            // sits at x 326, 74 px wide, starting at the top margin rather than below the title.
            const auto g = 0.075f * w / n;
            sliders[i]->setBounds ((int) (fi * d / n + l + g), (int) getTopMargin(), (int) (d / n - g),
                                   (int) (e - getTopMargin()));
        }

        sliders[i]->resized();
    }

    const auto lt = getLineThickness();
    // The outline spans exactly the four envelope columns and starts one line thickness below
    // their top.
    shape->setBounds ((int) l, (int) (y0 + lt), (int) (4.0f * d / n), (int) (e - y0 - lt));
}

int ADSRContainer::columnAt (float x, float width, int columns) noexcept
{
    // With width 400 and 5 columns, x = 50 gives 0, x = 399 gives 4 and x = 400 gives −1. Negative
    // x gives 0, and zero columns give −1.
    for (int i = 1; i <= columns; ++i)
        if (x < width * (float) i / (float) columns)
            return i - 1;

    return -1;
}

std::vector<ControlEditorEntry> ADSRContainer::getControlEditorEntries (const juce::MouseEvent& event)
{
    // Listener events arrive in the child's coordinates: measure in the container's.
    const auto x = event.getEventRelativeTo (this).position.x;
    const auto column = columnAt (x, (float) getWidth(), (int) sliders.size());

    // A pointer outside every column, or a column without a parameter, gives no entries.
    if (column < 0 || parameters[(size_t) column] == nullptr)
        return {};

    auto* p = parameters[(size_t) column];
    return { ControlEditorEntry (juce::String (p->identifier), p) };
}
