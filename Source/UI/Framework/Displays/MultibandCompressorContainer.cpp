/*
 * Splits the multiband display into three band strips, gives each its slice of the parameters and
 * its pair of published levels, and lays them out side by side. Construction decides how many
 * parameters each band takes; attachToState finds the output slot of the display parameter and
 * hands each band a pointer into it before attaching the band; refresh, the accent colour and the
 * inactive state are passed on to every band.
 */
#include "MultibandCompressorContainer.h"

#include "OutputSlotSource.h"

MultibandCompressorContainer::MultibandCompressorContainer (ParameterUI* displayParameter,
                                                            std::vector<Parameter*> parameters, std::string nameToUse)
    : UIContainer (displayParameter, nameToUse)
{
    // Any count other than twelve is taken as two per band.
    hasRatios = parameters.size() == 12;
    const size_t perBand = hasRatios ? 4 : 2;
    const char* const names[] = { "LOW", "MID", "HIGH" };

    for (size_t i = 0; i < 3; ++i)
    {
        std::vector<Parameter*> bandParameters;

        // The bound on parameters.size() lets a short list fill the bands in order: with five
        // parameters LOW gets 0 and 1, MID 2 and 3, HIGH only 4; with eight, parameters 6 and 7
        // are unused.
        for (size_t k = i * perBand; k < (i + 1) * perBand && k < parameters.size(); ++k)
            bandParameters.push_back (parameters[k]);

        auto band = std::make_unique<MultibandCompressorBandContainer> (bandParameters, names[i]);
        addAndMakeVisible (*band);
        bands.push_back (std::move (band));
    }

    hasOutput = true;
    // A band strip opens the control editor for its own thresholds.
    controlEditorOnOwnAreaOnly = true;
}

MultibandCompressorContainer::~MultibandCompressorContainer()
{
    bands.clear();
}

void MultibandCompressorContainer::attachToState (juce::AudioProcessorValueTreeState& state)
{
    OutputSlot slot;

    if (parameter != nullptr)
        slot = OutputSlotSource::find (state, parameter->index);

    for (size_t i = 0; i < bands.size(); ++i)
    {
        // Two values per band; a slot too short for a band leaves its levels alone.
        const bool covered = slot.hasValues() && slot.count >= 2 * ((int) i + 1);
        // With a slot of four values LOW and MID get levels at offsets 0 and 2, and HIGH gets
        // null.
        bands[i]->meterValues = covered ? slot.values + 2 * i : nullptr;
        bands[i]->attachToState (state);
        bands[i]->delegate = delegate;
    }
}

void MultibandCompressorContainer::refresh()
{
    for (auto& band : bands)
        band->refresh();
}

void MultibandCompressorContainer::setAccentColour (juce::Colour colour)
{
    for (auto& band : bands)
        band->setAccentColour (colour);
}

void MultibandCompressorContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);

    for (auto& band : bands)
        band->setInactive (shouldBeInactive);
}

void MultibandCompressorContainer::resized()
{
    UIContainer::resized();

    const int width = getWidth();

    // Positions and widths are truncated: at 100 pixels the strips start at 0, 33 and 66, each 33
    // wide.
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i]->setBounds ((int) ((float) i * (float) width / 3.0f), 0, (int) ((float) width / 3.0f), getHeight());
}
