/*
 * Turns a container type number and its parameters, labels and colours into a new container: build
 * rejects types outside the table, checks that the type's argument needs are met (throwing
 * std::out_of_range otherwise) and calls the type's creator. The Arguments helpers convert entries
 * for the creators, and sortFilterParameters splits a double filter's parameters into two groups.
 */
#include "ContainerBuilder.h"

#include "ContainerCreators.h"
#include "Parameter.h"
#include "ParameterUI.h"

#include <stdexcept>

ContainerBuilder::ContainerBuilder() = default;
ContainerBuilder::~ContainerBuilder() = default;

//==============================================================================
Parameter* ContainerBuilder::Arguments::P (ParameterBase* x) noexcept
{
    return UIContainer::asParameter (x);
}

ParameterUI* ContainerBuilder::Arguments::U (ParameterBase* x) noexcept
{
    // A null entry casts to null as well.
    return dynamic_cast<ParameterUI*> (x);
}

ParameterBase* ContainerBuilder::Arguments::at (size_t i) const
{
    // vector::at throws std::out_of_range past the end, which creators reading a missing index
    // rely on.
    return parameters.at (i);
}

std::vector<Parameter*> ContainerBuilder::Arguments::furtherParameters() const
{
    std::vector<Parameter*> list;
    list.reserve (parameters.size());

    // Entries that are not a Parameter stay as null at their positions, so indices keep matching
    // the further-parameter list.
    for (auto* p : parameters)
        list.push_back (P (p));

    return list;
}

std::vector<Parameter*> ContainerBuilder::Arguments::allParameters() const
{
    auto list = furtherParameters();
    // With the element's own parameter first, index i + 1 here is further parameter i.
    list.insert (list.begin(), P (parameter));
    return list;
}

//==============================================================================
void ContainerBuilder::checkArguments (const Arguments& a)
{
    const auto count = a.parameters.size();
    // Types not listed keep 0, so any count passes for them.
    size_t needed = 0;

    switch (a.containerType)
    {
        case doubleSliderContainer: case xyControlContainer: case xyMidiContainer:
        case filterContainer: case phaserViewContainer: case wavetableViewContainer:
            needed = 1;
            break;

        case stasisXYControlContainer: case tableWaveshaperViewContainer:
        case compressorViewContainer: case doubleCompressorViewContainer:
            needed = 2;
            break;

        case waveshaperViewContainer:
            // A single further parameter still needs 2 and throws.
            needed = count == 0 ? 0 : 2;   // none, or both window parameters
            break;

        case waveformKnobContainer:
            // The knob checks labels, not parameters; its count test below always passes.
            if (a.labels.empty())
                throw std::out_of_range ("the waveform knob needs its icon name as first label");
            break;

        default:
            break;
    }

    // Example: a compressor view with one further parameter needs 2, got 1, and throws before
    // anything is built.
    if (count < needed)
        throw std::out_of_range ("container type " + std::to_string (a.containerType) + " needs "
                                 + std::to_string (needed) + " further parameters, got " + std::to_string (count));
}

const char* ContainerBuilder::getClassName (int type) noexcept
{
    // Indexed by container type number, so the order must match the type numbers.
    static const char* const names[containerTypeCount] = {
        "SliderContainer", "DoubleSliderContainer", "KnobContainer", "WaveformKnobContainer",
        "OnOffContainer", "OnOffGroupContainer", "BitFlagsGroupContainer", "SimpleButtonContainer",
        "XYControlContainer<XYControlView>", "StasisXYControlContainer", "XYMidiContainer", "FilterContainer",
        "DoubleFilterContainer", "RadioContainer", "PeakMeterContainer", "LEDContainer",
        "DropdownListContainer", "MultiOscilloscopeContainer", "GranulizerViewContainer", "StepSequencerContainer",
        "CurveSequencerContainer", "WaveshaperViewContainer", "PhaserViewContainer", "MutableContainer",
        "ADSRContainer", "GlimmerViewContainer", "WavetableViewContainer", "TableWaveshaperViewContainer",
        "SimpleCurveContainer", "CompressorViewContainer", "MultibandCompressorContainer",
        "DoubleCompressorViewContainer", "SampleViewContainer"
    };

    return type >= 0 && type < containerTypeCount ? names[type] : "";
}

ContainerBuilder::Creator ContainerBuilder::getCreator (int type) noexcept
{
    // The range check keeps creatorFor from ever seeing an out-of-range type.
    return type >= 0 && type < containerTypeCount ? ContainerCreators::creatorFor (type) : nullptr;
}

bool ContainerBuilder::isAvailable (int type) noexcept
{
    return getCreator (type) != nullptr;
}

std::pair<ContainerBuilder::FilterRecord, ContainerBuilder::FilterRecord>
ContainerBuilder::sortFilterParameters (const Arguments& a)
{
    FilterRecord first, second;
    int states = 0, frequencies = 0, resonances = 0, gains = 0;

    // The first of a kind goes to the first filter; every later one to the second.
    std::vector<ParameterBase*> list { a.parameter };
    // The element's own parameter comes first, so it takes the first slot of its kind.
    list.insert (list.end(), a.parameters.begin(), a.parameters.end());

    for (auto* entry : list)
    {
        auto* p = Arguments::P (entry);

        // Display-only or null entries are skipped and use up no slot.
        if (p == nullptr)
            continue;

        // Example: frequency, frequency, boolean gives first.frequency, second.frequency and
        // first.state; a third frequency would overwrite second.frequency. A decibels identifier
        // containing "Res" is a resonance, any other decibels one a gain.
        if (p->type == ParameterType::boolean)
            (states++ == 0 ? first : second).state = p;
        else if (p->type == ParameterType::frequency)
            (frequencies++ == 0 ? first : second).frequency = p;
        else if (p->type == ParameterType::decibels && p->identifier.find ("Res") != std::string::npos)
            (resonances++ == 0 ? first : second).resonance = p;
        else if (p->type == ParameterType::decibels)
            (gains++ == 0 ? first : second).gain = p;
    }

    return { first, second };
}

//==============================================================================
std::unique_ptr<UIContainer> ContainerBuilder::build (ParameterBase* parameter, std::string name, int containerType,
                                                      std::vector<ParameterBase*> parameters,
                                                      std::vector<std::string> labels,
                                                      std::vector<juce::Colour> colours)
{
    // A bad type returns null before any argument check, so it never throws.
    if (containerType < 0 || containerType >= containerTypeCount)
        return nullptr;

    const Arguments arguments { parameter, std::move (name), containerType, std::move (parameters),
                                std::move (labels), std::move (colours) };
    // Throws before the creator runs, so a short list builds nothing.
    checkArguments (arguments);

    // Every type of the vocabulary has its creator.
    const auto creator = getCreator (containerType);
    jassert (creator != nullptr);
    return creator (arguments);
}
