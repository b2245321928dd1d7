/*
 * Maps each container type number to a maker that builds that type's UI container from
 * ContainerBuilder::Arguments. Only the container classes whose headers the compiler can find are
 * included. Each __has_include check below includes a header and defines a KALVOR_HAS_ flag, and
 * the same flag guards that type's maker and its slot in makeTable. A type whose header is absent
 * gets no maker, so its slot stays null and creatorFor returns nullptr for it. creatorFor builds
 * the table once and returns plain function pointers that give the caller an owned UIContainer.
 */
#include "ContainerCreators.h"

#include "Parameter.h"
#include "ParameterUI.h"

#include <array>
#include <memory>
#include <utility>

// Each container class joins the table when its header is part of the tree.
#if __has_include("SliderContainer.h")
 #include "SliderContainer.h"
 // __has_include is a C++17 feature. The flag is defined only when the header is found, and an
 // undefined name in a later #if evaluates to 0, so no #else branch is needed.
 #define KALVOR_HAS_SLIDER_CONTAINER 1
#endif
#if __has_include("KnobContainer.h")
 #include "KnobContainer.h"
 #define KALVOR_HAS_KNOB_CONTAINER 1
#endif
#if __has_include("WaveformKnobContainer.h")
 #include "WaveformKnobContainer.h"
 #define KALVOR_HAS_WAVEFORM_KNOB_CONTAINER 1
#endif
#if __has_include("DoubleSliderContainer.h")
 #include "DoubleSliderContainer.h"
 #define KALVOR_HAS_DOUBLE_SLIDER_CONTAINER 1
#endif
#if __has_include("OnOffContainer.h")
 #include "OnOffContainer.h"
 #define KALVOR_HAS_ON_OFF_CONTAINER 1
#endif
#if __has_include("RadioContainer.h")
 #include "RadioContainer.h"
 #define KALVOR_HAS_RADIO_CONTAINER 1
#endif
#if __has_include("PeakMeterContainer.h")
 #include "PeakMeterContainer.h"
 #define KALVOR_HAS_PEAK_METER_CONTAINER 1
#endif
#if __has_include("XYControlContainer.h") && __has_include("XYControlView.h")
 #include "XYControlContainer.h"
 #include "XYControlView.h"
 // The XY control needs both headers, since its maker instantiates XYControlContainer with
 // XYControlView. If either is missing, neither is included and the type is left out.
 #define KALVOR_HAS_XY_CONTROL_CONTAINER 1
#endif
#if __has_include("DoubleFilterContainer.h")
 #include "DoubleFilterContainer.h"
 #define KALVOR_HAS_DOUBLE_FILTER_CONTAINER 1
#endif
#if __has_include("MultibandCompressorContainer.h")
 #include "MultibandCompressorContainer.h"
 #define KALVOR_HAS_MULTIBAND_COMPRESSOR_CONTAINER 1
#endif
#if __has_include("DoubleCompressorViewContainer.h")
 #include "DoubleCompressorViewContainer.h"
 #define KALVOR_HAS_DOUBLE_COMPRESSOR_VIEW_CONTAINER 1
#endif

// The shared view toolkit's containers.
#if __has_include("OnOffGroupContainer.h")
 #include "OnOffGroupContainer.h"
 #define KALVOR_HAS_ON_OFF_GROUP_CONTAINER 1
#endif
#if __has_include("BitFlagsGroupContainer.h")
 #include "BitFlagsGroupContainer.h"
 #define KALVOR_HAS_BIT_FLAGS_GROUP_CONTAINER 1
#endif
#if __has_include("SimpleButtonContainer.h")
 #include "SimpleButtonContainer.h"
 #define KALVOR_HAS_SIMPLE_BUTTON_CONTAINER 1
#endif
#if __has_include("StasisXYControlContainer.h")
 #include "StasisXYControlContainer.h"
 // Flag names do not always mirror header names; the stasis XY header sets
 // KALVOR_HAS_STASIS_XY_CONTAINER. The guards around each maker and table slot must use these
 // exact spellings, or that type silently drops out.
 #define KALVOR_HAS_STASIS_XY_CONTAINER 1
#endif
#if __has_include("XYMidiContainer.h")
 #include "XYMidiContainer.h"
 #define KALVOR_HAS_XY_MIDI_CONTAINER 1
#endif
#if __has_include("FilterContainer.h")
 #include "FilterContainer.h"
 #define KALVOR_HAS_FILTER_CONTAINER 1
#endif
#if __has_include("LEDContainer.h")
 #include "LEDContainer.h"
 #define KALVOR_HAS_LED_CONTAINER 1
#endif
#if __has_include("DropdownListContainer.h")
 #include "DropdownListContainer.h"
 #define KALVOR_HAS_DROPDOWN_LIST_CONTAINER 1
#endif
#if __has_include("MultiOscilloscopeContainer.h")
 #include "MultiOscilloscopeContainer.h"
 #define KALVOR_HAS_MULTI_OSCILLOSCOPE_CONTAINER 1
#endif
#if __has_include("GranulizerViewContainer.h")
 #include "GranulizerViewContainer.h"
 // Another shortened flag: the granulizer header sets KALVOR_HAS_GRANULIZER_CONTAINER, not a name
 // built from the full header name.
 #define KALVOR_HAS_GRANULIZER_CONTAINER 1
#endif
#if __has_include("StepSequencerContainer.h")
 #include "StepSequencerContainer.h"
 #define KALVOR_HAS_STEP_SEQUENCER_CONTAINER 1
#endif
#if __has_include("CurveSequencerContainer.h")
 #include "CurveSequencerContainer.h"
 #define KALVOR_HAS_CURVE_SEQUENCER_CONTAINER 1
#endif
#if __has_include("WaveshaperViewContainer.h")
 #include "WaveshaperViewContainer.h"
 #define KALVOR_HAS_WAVESHAPER_CONTAINER 1
#endif
#if __has_include("PhaserViewContainer.h")
 #include "PhaserViewContainer.h"
 #define KALVOR_HAS_PHASER_CONTAINER 1
#endif
#if __has_include("MutableContainer.h")
 #include "MutableContainer.h"
 #define KALVOR_HAS_MUTABLE_CONTAINER 1
#endif
#if __has_include("ADSRContainer.h")
 #include "ADSRContainer.h"
 #define KALVOR_HAS_ADSR_CONTAINER 1
#endif
#if __has_include("GlimmerViewContainer.h")
 #include "GlimmerViewContainer.h"
 #define KALVOR_HAS_GLIMMER_CONTAINER 1
#endif
#if __has_include("WavetableViewContainer.h")
 #include "WavetableViewContainer.h"
 #define KALVOR_HAS_WAVETABLE_CONTAINER 1
#endif
#if __has_include("TableWaveshaperViewContainer.h")
 #include "TableWaveshaperViewContainer.h"
 #define KALVOR_HAS_TABLE_WAVESHAPER_CONTAINER 1
#endif
#if __has_include("SimpleCurveContainer.h")
 #include "SimpleCurveContainer.h"
 #define KALVOR_HAS_SIMPLE_CURVE_CONTAINER 1
#endif
#if __has_include("CompressorViewContainer.h")
 #include "CompressorViewContainer.h"
 #define KALVOR_HAS_COMPRESSOR_VIEW_CONTAINER 1
#endif
#if __has_include("SampleViewContainer.h")
 #include "SampleViewContainer.h"
 #define KALVOR_HAS_SAMPLE_VIEW_CONTAINER 1
#endif

namespace ContainerCreators
{
namespace
{
    using Arguments = ContainerBuilder::Arguments;
    using Creator = ContainerBuilder::Creator;

   #if KALVOR_HAS_SLIDER_CONTAINER
    // Each maker exists only when its flag is set, so makeTable must wrap its slot in the same
    // #if. An unguarded reference would fail to compile once the header is absent. Every maker
    // returns a std::unique_ptr<UIContainer> owned by the caller and must match the Creator
    // signature.
    std::unique_ptr<UIContainer> makeSlider (const Arguments& a)
    {
        return std::make_unique<SliderContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_SLIDER_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleSlider (const Arguments& a)
    {
        // The double slider is built from the main parameter and a.p (0), plus the argument
        // colours; it is given no labels.
        return std::make_unique<DoubleSliderContainer> (Arguments::P (a.parameter), a.p (0), a.name, a.colours);
    }
   #endif

   #if KALVOR_HAS_KNOB_CONTAINER
    std::unique_ptr<UIContainer> makeKnob (const Arguments& a)
    {
        auto knob = std::make_unique<KnobContainer> (Arguments::P (a.parameter), a.name, a.labels);

        // displayParameter is assigned only when the extra parameter list has entries; otherwise
        // the knob keeps its constructor's value.
        if (! a.parameters.empty())
            knob->displayParameter = a.u (0);

        return knob;
    }
   #endif

   #if KALVOR_HAS_WAVEFORM_KNOB_CONTAINER
    std::unique_ptr<UIContainer> makeWaveformKnob (const Arguments& a)
    {
        // The container gets an empty label vector; the first label becomes the icon name below
        // instead.
        auto knob = std::make_unique<WaveformKnobContainer> (Arguments::P (a.parameter), a.name,
                                                             std::vector<std::string>());
        knob->lookAndFeel.drawIcon = true;
        // labels.at (0) throws std::out_of_range when the label list is empty, so this type needs
        // at least one label.
        knob->lookAndFeel.iconName = juce::String (a.labels.at (0));
        // Set after construction, this replaces whatever slider style the container's constructor
        // chose.
        knob->slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        return knob;
    }
   #endif

   #if KALVOR_HAS_ON_OFF_CONTAINER
    std::unique_ptr<UIContainer> makeOnOff (const Arguments& a)
    {
        return std::make_unique<OnOffContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_XY_CONTROL_CONTAINER
    std::unique_ptr<UIContainer> makeXYControl (const Arguments& a)
    {
        // XYControlContainer is a class template instantiated here with XYControlView, which is
        // why this block needs both headers.
        return std::make_unique<XYControlContainer<XYControlView>> (Arguments::P (a.parameter), a.p (0), a.name);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_FILTER_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleFilter (const Arguments& a)
    {
        // sortFilterParameters yields two filter records; first feeds the container's first group
        // and second its second, so their order decides which filter is which.
        const auto filters = ContainerBuilder::sortFilterParameters (a);
        const auto group = [] (const ContainerBuilder::FilterRecord& r)
        {
            // Positional brace initialisation: frequency, resonance, gain and state must stay in
            // the order of FilterGroup's fields.
            return DoubleFilterContainer::FilterGroup { r.frequency, r.resonance, r.gain, r.state };
        };

        return std::make_unique<DoubleFilterContainer> (group (filters.first), group (filters.second), a.name);
    }
   #endif

   #if KALVOR_HAS_RADIO_CONTAINER
    std::unique_ptr<UIContainer> makeRadio (const Arguments& a)
    {
        return std::make_unique<RadioContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_PEAK_METER_CONTAINER
    std::unique_ptr<UIContainer> makePeakMeter (const Arguments& a)
    {
        // The container comes with its view in the initial state and hasOutput set.
        return std::make_unique<PeakMeterContainer> (Arguments::U (a.parameter), a.name);
    }
   #endif

   #if KALVOR_HAS_MULTIBAND_COMPRESSOR_CONTAINER
    std::unique_ptr<UIContainer> makeMultibandCompressor (const Arguments& a)
    {
        // The output views such as this one pass the main parameter through Arguments::U, while
        // the controls use Arguments::P; the extra list comes from furtherParameters.
        return std::make_unique<MultibandCompressorContainer> (Arguments::U (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_COMPRESSOR_VIEW_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleCompressorView (const Arguments& a)
    {
        // The container comes with its window in the initial state and hasOutput set.
        return std::make_unique<DoubleCompressorViewContainer> (Arguments::U (a.parameter), a.name, a.p (0), a.p (1));
    }
   #endif

   #if KALVOR_HAS_ON_OFF_GROUP_CONTAINER
    std::unique_ptr<UIContainer> makeOnOffGroup (const Arguments& a)
    {
        // The on/off group is given allParameters and the labels, with no separate main parameter.
        return std::make_unique<OnOffGroupContainer> (a.allParameters(), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_BIT_FLAGS_GROUP_CONTAINER
    std::unique_ptr<UIContainer> makeBitFlagsGroup (const Arguments& a)
    {
        // The bit-flags group takes one main parameter and the labels.
        return std::make_unique<BitFlagsGroupContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_SIMPLE_BUTTON_CONTAINER
    std::unique_ptr<UIContainer> makeSimpleButton (const Arguments& a)
    {
        return std::make_unique<SimpleButtonContainer> (Arguments::P (a.parameter), a.name);
    }
   #endif

   #if KALVOR_HAS_STASIS_XY_CONTAINER
    std::unique_ptr<UIContainer> makeStasisXYControl (const Arguments& a)
    {
        // The stasis XY pad reads two extra parameters by position, so their order in the
        // arguments decides which axis or role each one gets in the container.
        return std::make_unique<StasisXYControlContainer> (Arguments::P (a.parameter), a.p (0), a.p (1), a.name);
    }
   #endif

   #if KALVOR_HAS_XY_MIDI_CONTAINER
    std::unique_ptr<UIContainer> makeXYMidi (const Arguments& a)
    {
        // Without a third parameter the pad still publishes its output (hasOutput).
        auto third = a.parameters.size() >= 2 ? a.p (1) : nullptr;
        // Example: with one extra parameter, third is nullptr, the pad is built from (main, a.p
        // (0), nullptr), and hasOutput is raised below; with two, third is a.p (1) and hasOutput
        // keeps its constructed value.
        auto container = std::make_unique<XYMidiContainer> (Arguments::P (a.parameter), a.p (0), third, a.name);

        if (third == nullptr)
            container->hasOutput = true;

        return container;
    }
   #endif

   #if KALVOR_HAS_FILTER_CONTAINER
    std::unique_ptr<UIContainer> makeFilter (const Arguments& a)
    {
        return std::make_unique<FilterContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }
   #endif

   #if KALVOR_HAS_LED_CONTAINER
    std::unique_ptr<UIContainer> makeLED (const Arguments& a)
    {
        auto container = std::make_unique<LEDContainer> (Arguments::U (a.parameter), a.name);
        // hasOutput is set after construction here and in the multi-oscilloscope and compressor
        // view makers; the XY MIDI maker sets it only when it has no third parameter.
        container->hasOutput = true;
        return container;
    }
   #endif

   #if KALVOR_HAS_DROPDOWN_LIST_CONTAINER
    std::unique_ptr<UIContainer> makeDropdownList (const Arguments& a)
    {
        // a.parameter is passed as it stands, without the Arguments::P or Arguments::U wrapping
        // used by the other makers, together with both labels and colours.
        return std::make_unique<DropdownListContainer> (a.parameter, a.name, a.labels, a.colours);
    }
   #endif

   #if KALVOR_HAS_MULTI_OSCILLOSCOPE_CONTAINER
    std::unique_ptr<UIContainer> makeMultiOscilloscope (const Arguments& a)
    {
        auto container = std::make_unique<MultiOscilloscopeContainer> (Arguments::U (a.parameter), a.name);
        container->hasOutput = true;
        return container;
    }
   #endif

   #if KALVOR_HAS_GRANULIZER_CONTAINER
    std::unique_ptr<UIContainer> makeGranulizerView (const Arguments& a)
    {
        // The granulizer view takes only the main parameter and the name.
        return std::make_unique<GranulizerViewContainer> (Arguments::U (a.parameter), a.name);
    }
   #endif

   #if KALVOR_HAS_STEP_SEQUENCER_CONTAINER
    std::unique_ptr<UIContainer> makeStepSequencer (const Arguments& a)
    {
        // The step sequencer takes the main parameter plus furtherParameters as a separate list.
        return std::make_unique<StepSequencerContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_CURVE_SEQUENCER_CONTAINER
    std::unique_ptr<UIContainer> makeCurveSequencer (const Arguments& a)
    {
        // The curve sequencer is built the same way as the step sequencer: main parameter,
        // furtherParameters, then the name.
        return std::make_unique<CurveSequencerContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_WAVESHAPER_CONTAINER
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
   #endif

   #if KALVOR_HAS_PHASER_CONTAINER
    std::unique_ptr<UIContainer> makePhaserView (const Arguments& a)
    {
        // The phaser view takes one extra parameter, a.p (0), alongside the main one.
        return std::make_unique<PhaserViewContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }
   #endif

   #if KALVOR_HAS_MUTABLE_CONTAINER
    std::unique_ptr<UIContainer> makeMutable (const Arguments& a)
    {
        // The mutable container is built only from allParameters and the name.
        return std::make_unique<MutableContainer> (a.allParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_ADSR_CONTAINER
    std::unique_ptr<UIContainer> makeADSR (const Arguments& a)
    {
        // The ADSR container takes the main parameter and furtherParameters.
        return std::make_unique<ADSRContainer> (Arguments::P (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_GLIMMER_CONTAINER
    std::unique_ptr<UIContainer> makeGlimmerView (const Arguments& a)
    {
        return std::make_unique<GlimmerViewContainer> (Arguments::U (a.parameter), a.name);
    }
   #endif

   #if KALVOR_HAS_WAVETABLE_CONTAINER
    std::unique_ptr<UIContainer> makeWavetableView (const Arguments& a)
    {
        // The wavetable view takes one extra parameter, a.p (0), alongside the main one.
        return std::make_unique<WavetableViewContainer> (Arguments::P (a.parameter), a.p (0), a.name);
    }
   #endif

   #if KALVOR_HAS_TABLE_WAVESHAPER_CONTAINER
    std::unique_ptr<UIContainer> makeTableWaveshaperView (const Arguments& a)
    {
        // The table waveshaper reads two extra parameters by position, a.p (0) then a.p (1).
        return std::make_unique<TableWaveshaperViewContainer> (Arguments::P (a.parameter), a.p (0), a.p (1), a.name);
    }
   #endif

   #if KALVOR_HAS_SIMPLE_CURVE_CONTAINER
    std::unique_ptr<UIContainer> makeSimpleCurve (const Arguments& a)
    {
        // none: (null, null); one: (display entry, null); two or more: (display entry, parameter)
        auto* first = a.parameters.empty() ? nullptr : a.u (0);
        auto* second = a.parameters.size() >= 2 ? a.p (1) : nullptr;
        // The main parameter goes first, then the name, then the two optional pointers chosen
        // above.
        return std::make_unique<SimpleCurveContainer> (Arguments::P (a.parameter), a.name, first, second);
    }
   #endif

   #if KALVOR_HAS_COMPRESSOR_VIEW_CONTAINER
    std::unique_ptr<UIContainer> makeCompressorView (const Arguments& a)
    {
        auto container = std::make_unique<CompressorViewContainer> (Arguments::U (a.parameter), a.name);
        // Both parameters are assigned without checking the size of the extra list, and hasOutput
        // is always raised for this type.
        container->firstParameter = a.p (0);
        container->secondParameter = a.p (1);
        container->hasOutput = true;
        return container;
    }
   #endif

   #if KALVOR_HAS_SAMPLE_VIEW_CONTAINER
    std::unique_ptr<UIContainer> makeSampleView (const Arguments& a)
    {
        // The sample view passes the main parameter through Arguments::U and receives
        // furtherParameters as a separate list.
        return std::make_unique<SampleViewContainer> (Arguments::U (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

    // Builds the lookup: each slot is indexed by a container type constant and holds that type's
    // maker, if its header was found.
    std::array<Creator, containerTypeCount> makeTable()
    {
        // The empty braces value-initialise every slot to nullptr, which is what a compiled-out
        // type leaves behind.
        std::array<Creator, containerTypeCount> table {};

       #if KALVOR_HAS_SLIDER_CONTAINER
        // Each assignment sits under the same flag as its maker. Each type constant is assigned
        // once; a repeated one would keep only the later assignment.
        table[sliderContainer] = makeSlider;
       #endif
       #if KALVOR_HAS_DOUBLE_SLIDER_CONTAINER
        table[doubleSliderContainer] = makeDoubleSlider;
       #endif
       #if KALVOR_HAS_KNOB_CONTAINER
        table[knobContainer] = makeKnob;
       #endif
       #if KALVOR_HAS_WAVEFORM_KNOB_CONTAINER
        table[waveformKnobContainer] = makeWaveformKnob;
       #endif
       #if KALVOR_HAS_ON_OFF_CONTAINER
        table[onOffContainer] = makeOnOff;
       #endif
       #if KALVOR_HAS_XY_CONTROL_CONTAINER
        table[xyControlContainer] = makeXYControl;
       #endif
       #if KALVOR_HAS_DOUBLE_FILTER_CONTAINER
        table[doubleFilterContainer] = makeDoubleFilter;
       #endif
       #if KALVOR_HAS_RADIO_CONTAINER
        table[radioContainer] = makeRadio;
       #endif
       #if KALVOR_HAS_PEAK_METER_CONTAINER
        table[peakMeterContainer] = makePeakMeter;
       #endif
       #if KALVOR_HAS_MULTIBAND_COMPRESSOR_CONTAINER
        table[multibandCompressorContainer] = makeMultibandCompressor;
       #endif
       #if KALVOR_HAS_DOUBLE_COMPRESSOR_VIEW_CONTAINER
        table[doubleCompressorViewContainer] = makeDoubleCompressorView;
       #endif

       #if KALVOR_HAS_ON_OFF_GROUP_CONTAINER
        // The shared toolkit types follow, guarded the same way.
        table[onOffGroupContainer] = makeOnOffGroup;
       #endif
       #if KALVOR_HAS_BIT_FLAGS_GROUP_CONTAINER
        table[bitFlagsGroupContainer] = makeBitFlagsGroup;
       #endif
       #if KALVOR_HAS_SIMPLE_BUTTON_CONTAINER
        table[simpleButtonContainer] = makeSimpleButton;
       #endif
       #if KALVOR_HAS_STASIS_XY_CONTAINER
        table[stasisXYControlContainer] = makeStasisXYControl;
       #endif
       #if KALVOR_HAS_XY_MIDI_CONTAINER
        table[xyMidiContainer] = makeXYMidi;
       #endif
       #if KALVOR_HAS_FILTER_CONTAINER
        table[filterContainer] = makeFilter;
       #endif
       #if KALVOR_HAS_LED_CONTAINER
        table[ledContainer] = makeLED;
       #endif
       #if KALVOR_HAS_DROPDOWN_LIST_CONTAINER
        table[dropdownListContainer] = makeDropdownList;
       #endif
       #if KALVOR_HAS_MULTI_OSCILLOSCOPE_CONTAINER
        table[multiOscilloscopeContainer] = makeMultiOscilloscope;
       #endif
       #if KALVOR_HAS_GRANULIZER_CONTAINER
        table[granulizerViewContainer] = makeGranulizerView;
       #endif
       #if KALVOR_HAS_STEP_SEQUENCER_CONTAINER
        table[stepSequencerContainer] = makeStepSequencer;
       #endif
       #if KALVOR_HAS_CURVE_SEQUENCER_CONTAINER
        table[curveSequencerContainer] = makeCurveSequencer;
       #endif
       #if KALVOR_HAS_WAVESHAPER_CONTAINER
        table[waveshaperViewContainer] = makeWaveshaperView;
       #endif
       #if KALVOR_HAS_PHASER_CONTAINER
        table[phaserViewContainer] = makePhaserView;
       #endif
       #if KALVOR_HAS_MUTABLE_CONTAINER
        table[mutableContainer] = makeMutable;
       #endif
       #if KALVOR_HAS_ADSR_CONTAINER
        table[adsrContainer] = makeADSR;
       #endif
       #if KALVOR_HAS_GLIMMER_CONTAINER
        table[glimmerViewContainer] = makeGlimmerView;
       #endif
       #if KALVOR_HAS_WAVETABLE_CONTAINER
        table[wavetableViewContainer] = makeWavetableView;
       #endif
       #if KALVOR_HAS_TABLE_WAVESHAPER_CONTAINER
        table[tableWaveshaperViewContainer] = makeTableWaveshaperView;
       #endif
       #if KALVOR_HAS_SIMPLE_CURVE_CONTAINER
        table[simpleCurveContainer] = makeSimpleCurve;
       #endif
       #if KALVOR_HAS_COMPRESSOR_VIEW_CONTAINER
        table[compressorViewContainer] = makeCompressorView;
       #endif
       #if KALVOR_HAS_SAMPLE_VIEW_CONTAINER
        table[sampleViewContainer] = makeSampleView;
       #endif

        return table;
    }
}

// Returns the maker for a type number. It returns nullptr when the number is outside 0 to
// containerTypeCount - 1, or when that type's header was not found, so a caller must test for null
// before calling.
Creator creatorFor (int type) noexcept
{
    // The function-local static is built on the first call; C++ guarantees this initialisation
    // runs once even when first calls race.
    static const auto table = makeTable();   // plain function pointers: no JUCE object
    // Example: type -1 or containerTypeCount fails the range test and yields nullptr without
    // indexing; an in-range type whose header was absent reads its null slot.
    return type >= 0 && type < containerTypeCount ? table[(size_t) type] : nullptr;
}
}
