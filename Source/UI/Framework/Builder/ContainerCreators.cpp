/*
 * Maps each container type number to a function that builds that type's UI container from
 * ContainerBuilder::Arguments. Each maker reads some of the arguments (main parameter, name,
 * labels, colours, extra parameter list) and constructs one container class. Some makers then set
 * fields such as hasOutput or a view's parameters after construction. makeTable stores the makers
 * in an array indexed by the type constants, and creatorFor builds that array once and hands out
 * its entries. A caller gets a plain function pointer, or null, and calls it to receive an owned
 * UIContainer.
 */
#include "ContainerCreators.h"

#include "Parameter.h"
#include "ParameterUI.h"

#include <array>
#include <memory>
#include <utility>

#include "SliderContainer.h"
#include "KnobContainer.h"
#include "WaveformKnobContainer.h"
#include "DoubleSliderContainer.h"
#include "OnOffContainer.h"
#include "RadioContainer.h"
#include "PeakMeterContainer.h"
#include "XYControlContainer.h"
#include "XYControlView.h"
#include "DoubleFilterContainer.h"
#include "MultibandCompressorContainer.h"
#include "DoubleCompressorViewContainer.h"

// The shared view toolkit's containers.
#include "OnOffGroupContainer.h"
#include "BitFlagsGroupContainer.h"
#include "SimpleButtonContainer.h"
#include "StasisXYControlContainer.h"
#include "XYMidiContainer.h"
#include "FilterContainer.h"
#include "LEDContainer.h"
#include "DropdownListContainer.h"
#include "MultiOscilloscopeContainer.h"
#include "GranulizerViewContainer.h"
#include "StepSequencerContainer.h"
#include "CurveSequencerContainer.h"
#include "WaveshaperViewContainer.h"
#include "PhaserViewContainer.h"
#include "MutableContainer.h"
#include "ADSRContainer.h"
#include "GlimmerViewContainer.h"
#include "WavetableViewContainer.h"
#include "TableWaveshaperViewContainer.h"
#include "SimpleCurveContainer.h"
#include "CompressorViewContainer.h"
#include "SampleViewContainer.h"

namespace ContainerCreators
{
namespace
{
    using Arguments = ContainerBuilder::Arguments;
    using Creator = ContainerBuilder::Creator;

    // Each maker returns its concrete container through std::unique_ptr<UIContainer>, so the
    // caller owns the result and sees it only through the base type. A maker must match the
    // Creator signature to be stored in the table.
    std::unique_ptr<UIContainer> makeSlider (const Arguments& a)
    {
        return std::make_unique<SliderContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }

    std::unique_ptr<UIContainer> makeDoubleSlider (const Arguments& a)
    {
        // The double slider is built from the main parameter and a.p (0), plus the argument
        // colours; unlike the single slider it is given no labels.
        return std::make_unique<DoubleSliderContainer> (Arguments::P (a.parameter), a.p (0), a.name, a.colours);
    }

    std::unique_ptr<UIContainer> makeKnob (const Arguments& a)
    {
        auto knob = std::make_unique<KnobContainer> (Arguments::P (a.parameter), a.name, a.labels);

        // displayParameter is assigned only when the extra parameter list has entries; with an
        // empty list the knob keeps whatever value its constructor gave it.
        if (! a.parameters.empty())
            knob->displayParameter = a.u (0);

        return knob;
    }

    std::unique_ptr<UIContainer> makeWaveformKnob (const Arguments& a)
    {
        // The container gets an empty label vector; the labels are used for the icon below rather
        // than as knob text.
        auto knob = std::make_unique<WaveformKnobContainer> (Arguments::P (a.parameter), a.name,
                                                             std::vector<std::string>());
        knob->lookAndFeel.drawIcon = true;
        // labels.at (0) throws std::out_of_range when no label is given, so this type must be
        // described with at least one label.
        knob->lookAndFeel.iconName = juce::String (a.labels.at (0));
        // The style is set after construction, so it replaces whatever slider style the
        // container's constructor chose.
        knob->slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        return knob;
    }

    std::unique_ptr<UIContainer> makeOnOff (const Arguments& a)
    {
        return std::make_unique<OnOffContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }

    std::unique_ptr<UIContainer> makeXYControl (const Arguments& a)
    {
        // XYControlContainer is a class template; here it is instantiated with XYControlView as
        // its view type.
        return std::make_unique<XYControlContainer<XYControlView>> (Arguments::P (a.parameter), a.p (0), a.name);
    }

    std::unique_ptr<UIContainer> makeDoubleFilter (const Arguments& a)
    {
        // sortFilterParameters yields two filter records; first feeds the container's first group
        // and second its second, so their order decides which filter is which.
        const auto filters = ContainerBuilder::sortFilterParameters (a);
        const auto group = [] (const ContainerBuilder::FilterRecord& r)
        {
            // Brace initialisation is positional: frequency, resonance, gain and state must stay
            // in the order of FilterGroup's fields.
            return DoubleFilterContainer::FilterGroup { r.frequency, r.resonance, r.gain, r.state };
        };

        return std::make_unique<DoubleFilterContainer> (group (filters.first), group (filters.second), a.name);
    }

    std::unique_ptr<UIContainer> makeRadio (const Arguments& a)
    {
        return std::make_unique<RadioContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }

    std::unique_ptr<UIContainer> makePeakMeter (const Arguments& a)
    {
        // The container comes with its view in the initial state and hasOutput set.
        return std::make_unique<PeakMeterContainer> (Arguments::U (a.parameter), a.name);
    }

    std::unique_ptr<UIContainer> makeMultibandCompressor (const Arguments& a)
    {
        // This maker and the other output views pass the main parameter through Arguments::U,
        // while the controls pass it through Arguments::P.
        return std::make_unique<MultibandCompressorContainer> (Arguments::U (a.parameter), a.furtherParameters(), a.name);
    }

    std::unique_ptr<UIContainer> makeDoubleCompressorView (const Arguments& a)
    {
        // The container comes with its window in the initial state and hasOutput set.
        return std::make_unique<DoubleCompressorViewContainer> (Arguments::U (a.parameter), a.name, a.p (0), a.p (1));
    }

    std::unique_ptr<UIContainer> makeOnOffGroup (const Arguments& a)
    {
        // Group containers are given allParameters and no separate main parameter.
        return std::make_unique<OnOffGroupContainer> (a.allParameters(), a.name, a.labels);
    }

    std::unique_ptr<UIContainer> makeBitFlagsGroup (const Arguments& a)
    {
        return std::make_unique<BitFlagsGroupContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }

    std::unique_ptr<UIContainer> makeSimpleButton (const Arguments& a)
    {
        return std::make_unique<SimpleButtonContainer> (Arguments::P (a.parameter), a.name);
    }

    std::unique_ptr<UIContainer> makeStasisXYControl (const Arguments& a)
    {
        // The two extra parameters are read by position, a.p (0) then a.p (1), so their order in
        // the arguments matters.
        return std::make_unique<StasisXYControlContainer> (Arguments::P (a.parameter), a.p (0), a.p (1), a.name);
    }

    std::unique_ptr<UIContainer> makeXYMidi (const Arguments& a)
    {
        // Without a third parameter the pad still publishes its output (hasOutput).
        auto third = a.parameters.size() >= 2 ? a.p (1) : nullptr;
        // Example: with one extra parameter, third is nullptr, the pad is built from (main, a.p
        // (0), nullptr), and the flag below is raised; with two, third is a.p (1) and hasOutput
        // stays as constructed.
        auto container = std::make_unique<XYMidiContainer> (Arguments::P (a.parameter), a.p (0), third, a.name);

        if (third == nullptr)
            container->hasOutput = true;

        return container;
    }

    std::unique_ptr<UIContainer> makeFilter (const Arguments& a)
    {
        return std::make_unique<FilterContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }

    std::unique_ptr<UIContainer> makeLED (const Arguments& a)
    {
        auto container = std::make_unique<LEDContainer> (Arguments::U (a.parameter), a.name);
        // hasOutput is raised after construction here, in the multi-oscilloscope and compressor
        // view makers, and in the XY MIDI maker when it has no third parameter.
        container->hasOutput = true;
        return container;
    }

    std::unique_ptr<UIContainer> makeDropdownList (const Arguments& a)
    {
        // The dropdown takes a.parameter as it stands, without the Arguments::P or Arguments::U
        // wrapping that the other makers apply.
        return std::make_unique<DropdownListContainer> (a.parameter, a.name, a.labels, a.colours);
    }

    std::unique_ptr<UIContainer> makeMultiOscilloscope (const Arguments& a)
    {
        auto container = std::make_unique<MultiOscilloscopeContainer> (Arguments::U (a.parameter), a.name);
        container->hasOutput = true;
        return container;
    }

    std::unique_ptr<UIContainer> makeGranulizerView (const Arguments& a)
    {
        return std::make_unique<GranulizerViewContainer> (Arguments::U (a.parameter), a.name);
    }

    std::unique_ptr<UIContainer> makeStepSequencer (const Arguments& a)
    {
        // Sequencers get the main parameter and, as a separate list, furtherParameters.
        return std::make_unique<StepSequencerContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }

    std::unique_ptr<UIContainer> makeCurveSequencer (const Arguments& a)
    {
        return std::make_unique<CurveSequencerContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }

    std::unique_ptr<UIContainer> makeWaveshaperView (const Arguments& a)
    {
        auto container = std::make_unique<WaveshaperViewContainer> (Arguments::P (a.parameter), a.name);

        // A non-empty extra list sets both window parameters from a.p (0) and a.p (1); with an
        // empty list neither is touched.
        if (! a.parameters.empty())
        {
            container->window->firstParameter = a.p (0);
            container->window->secondParameter = a.p (1);
        }

        return container;
    }

    std::unique_ptr<UIContainer> makePhaserView (const Arguments& a)
    {
        return std::make_unique<PhaserViewContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }

    std::unique_ptr<UIContainer> makeMutable (const Arguments& a)
    {
        return std::make_unique<MutableContainer> (a.allParameters(), a.name);
    }

    std::unique_ptr<UIContainer> makeADSR (const Arguments& a)
    {
        return std::make_unique<ADSRContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }

    std::unique_ptr<UIContainer> makeGlimmerView (const Arguments& a)
    {
        return std::make_unique<GlimmerViewContainer> (Arguments::U (a.parameter), a.name);
    }

    std::unique_ptr<UIContainer> makeWavetableView (const Arguments& a)
    {
        return std::make_unique<WavetableViewContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }

    std::unique_ptr<UIContainer> makeTableWaveshaperView (const Arguments& a)
    {
        return std::make_unique<TableWaveshaperViewContainer> (Arguments::P (a.parameter), a.p (0), a.p (1), a.name);
    }

    std::unique_ptr<UIContainer> makeSimpleCurve (const Arguments& a)
    {
        // none: (null, null); one: (display entry, null); two or more: (display entry, parameter)
        auto* first = a.parameters.empty() ? nullptr : a.u (0);
        auto* second = a.parameters.size() >= 2 ? a.p (1) : nullptr;
        return std::make_unique<SimpleCurveContainer> (Arguments::P (a.parameter), a.name, first, second);
    }

    std::unique_ptr<UIContainer> makeCompressorView (const Arguments& a)
    {
        auto container = std::make_unique<CompressorViewContainer> (Arguments::U (a.parameter), a.name);
        // Both parameters are assigned without checking the size of the extra list.
        container->firstParameter = a.p (0);
        container->secondParameter = a.p (1);
        container->hasOutput = true;
        return container;
    }

    std::unique_ptr<UIContainer> makeSampleView (const Arguments& a)
    {
        return std::make_unique<SampleViewContainer> (Arguments::U (a.parameter), a.furtherParameters(), a.name);
    }

    // Builds the lookup: each slot is indexed by a container type constant and holds that type's
    // maker.
    std::array<Creator, containerTypeCount> makeTable()
    {
        // The empty braces value-initialise every slot to nullptr, so any type given no maker
        // below yields a null Creator.
        std::array<Creator, containerTypeCount> table {};

        // Each type constant is assigned exactly once in this list; repeating one would silently
        // keep only the later assignment.
        table[sliderContainer] = makeSlider;
        table[doubleSliderContainer] = makeDoubleSlider;
        table[knobContainer] = makeKnob;
        table[waveformKnobContainer] = makeWaveformKnob;
        table[onOffContainer] = makeOnOff;
        table[xyControlContainer] = makeXYControl;
        table[doubleFilterContainer] = makeDoubleFilter;
        table[radioContainer] = makeRadio;
        table[peakMeterContainer] = makePeakMeter;
        table[multibandCompressorContainer] = makeMultibandCompressor;
        table[doubleCompressorViewContainer] = makeDoubleCompressorView;

        table[onOffGroupContainer] = makeOnOffGroup;
        table[bitFlagsGroupContainer] = makeBitFlagsGroup;
        table[simpleButtonContainer] = makeSimpleButton;
        table[stasisXYControlContainer] = makeStasisXYControl;
        table[xyMidiContainer] = makeXYMidi;
        table[filterContainer] = makeFilter;
        table[ledContainer] = makeLED;
        table[dropdownListContainer] = makeDropdownList;
        table[multiOscilloscopeContainer] = makeMultiOscilloscope;
        table[granulizerViewContainer] = makeGranulizerView;
        table[stepSequencerContainer] = makeStepSequencer;
        table[curveSequencerContainer] = makeCurveSequencer;
        table[waveshaperViewContainer] = makeWaveshaperView;
        table[phaserViewContainer] = makePhaserView;
        table[mutableContainer] = makeMutable;
        table[adsrContainer] = makeADSR;
        table[glimmerViewContainer] = makeGlimmerView;
        table[wavetableViewContainer] = makeWavetableView;
        table[tableWaveshaperViewContainer] = makeTableWaveshaperView;
        table[simpleCurveContainer] = makeSimpleCurve;
        table[compressorViewContainer] = makeCompressorView;
        table[sampleViewContainer] = makeSampleView;

        return table;
    }
}

// Returns the maker for a type number, or nullptr when the number is outside 0 to
// containerTypeCount - 1 or its slot was never filled. A caller must test for null before calling
// it.
Creator creatorFor (int type) noexcept
{
    // The function-local static is built on the first call; C++ guarantees that this
    // initialisation runs once, even when first calls race.
    static const auto table = makeTable();   // plain function pointers: no JUCE object
    // Example: type -1 or containerTypeCount fails the range test and yields nullptr without
    // indexing. The cast to size_t happens only after the value is known to be non-negative.
    return type >= 0 && type < containerTypeCount ? table[(size_t) type] : nullptr;
}
}
