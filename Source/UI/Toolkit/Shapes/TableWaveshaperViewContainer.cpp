/*
 * Builds the table waveshaper control from a TableWaveshaperWindow, two SliderContainers for the
 * first and second parameters, a 3D toggle and an OnOffContainer for the third parameter. It
 * reuses WavetableViewContainer's helpers for setup, attaching, the toggle and layout. Calls on
 * this container are forwarded to each child, and refresh makes the window re-read its table
 * sources on every tick.
 */
#include "TableWaveshaperViewContainer.h"

#include "Parameter.h"
#include "WavetableViewContainer.h"

TableWaveshaperViewContainer::TableWaveshaperViewContainer (Parameter* first, Parameter* second, Parameter* third,
                                                            std::string containerName)
    : UIContainer (first, containerName),
      toggle3D (std::make_unique<juce::ToggleButton>()),
      window (std::make_unique<TableWaveshaperWindow>()),
      verticalSlider (std::make_unique<SliderContainer> (first, containerName, std::vector<std::string>())),
      horizontalSlider (std::make_unique<SliderContainer> (second, containerName, std::vector<std::string>())),
      symmetrySwitch (std::make_unique<OnOffContainer> (third, "jouj", std::vector<std::string> { "Asym", "Sym" })),
      firstParameter (first),
      secondParameter (second)
{
    hasOutput = true;
    // The sliders and the switch open the control editor for their own parameters.
    controlEditorOnOwnAreaOnly = true;
    hideTitle();
    symmetrySwitch->hideTitle();
    // The shared setup receives the window, the sliders, the toggle and this container's button
    // look-and-feel. The toggle's click is routed to toggleClicked.
    WavetableViewContainer::setUpChildren (*this, *window, *verticalSlider, *horizontalSlider, *toggle3D,
                                           buttonLookAndFeel, false, [this] { toggleClicked(); });
    addAndMakeVisible (*symmetrySwitch);
}

TableWaveshaperViewContainer::~TableWaveshaperViewContainer()
{
    // toggle3D is declared before buttonLookAndFeel, so it is destroyed after it. Clearing the
    // look-and-feel first stops the button from pointing at a destroyed one.
    toggle3D->setLookAndFeel (nullptr);
}

void TableWaveshaperViewContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    verticalSlider->attachToState (state);
    horizontalSlider->attachToState (state);
    symmetrySwitch->attachToState (state);
    WavetableViewContainer::attachWindow (*window, state, firstParameter, secondParameter);
}

void TableWaveshaperViewContainer::setAccentColour (juce::Colour colour)
{
    UIContainer::setAccentColour (colour);
    buttonLookAndFeel.accentColour = colour;
    symmetrySwitch->setAccentColour (colour);
    window->colour = colour;
    verticalSlider->setAccentColour (colour);
    horizontalSlider->setAccentColour (colour);
    // The toggle draws with buttonLookAndFeel, whose colour has just changed, so the toggle is
    // repainted by hand.
    toggle3D->repaint();
}

void TableWaveshaperViewContainer::refresh()
{
    window->updateFromSources();
    verticalSlider->refresh();
    horizontalSlider->refresh();
    symmetrySwitch->refresh();
}

void TableWaveshaperViewContainer::toggleClicked()
{
    WavetableViewContainer::applyToggle (*toggle3D, modeSink, *window);
}

void TableWaveshaperViewContainer::resized()
{
    UIContainer::resized();
    WavetableViewContainer::layOut (*this, *window, *verticalSlider, *horizontalSlider, *toggle3D, 0.06f, 0.05f);

    const auto w = (float) getWidth() - getLeftMargin() - getRightMargin();
    const auto h = (float) getHeight() - getTopMargin() - getBottomMargin();
    // The switch is sized from the content area, and its x offset is taken from the height as
    // well. With 500 x 300 content, it is 40 x 36 at (12, 15).
    symmetrySwitch->setBounds ((int) (0.04f * h), (int) (0.05f * h), (int) (0.08f * w), (int) (0.12f * h));
}

std::vector<ControlEditorEntry> TableWaveshaperViewContainer::getControlEditorEntries (const juce::MouseEvent&)
{
    // The third parameter is left out, because the symmetry switch opens the editor for its own
    // parameter.
    return entriesFor ({ firstParameter, secondParameter });
}
