#include "ContainerCreators.h"

#include "Parameter.h"
#include "ParameterUI.h"

#include <array>
#include <memory>
#include <utility>

// Each container class joins the table when its header is part of the tree.
#if __has_include("SliderContainer.h")
 #include "SliderContainer.h"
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
#if __has_include("PeakMeterContainer.h") && __has_include("PeakMeterView.h")
 #include "PeakMeterContainer.h"
 #include "PeakMeterView.h"
 #define KALVOR_HAS_PEAK_METER_CONTAINER 1
#endif
#if __has_include("XYControlContainer.h") && __has_include("XYControlView.h")
 #include "XYControlContainer.h"
 #include "XYControlView.h"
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
#if __has_include("DoubleCompressorViewContainer.h") && __has_include("DoubleCompressorWindow.h")
 #include "DoubleCompressorViewContainer.h"
 #include "DoubleCompressorWindow.h"
 #define KALVOR_HAS_DOUBLE_COMPRESSOR_VIEW_CONTAINER 1
#endif

namespace ContainerCreators
{
namespace
{
    using Arguments = ContainerBuilder::Arguments;
    using Creator = ContainerBuilder::Creator;

    // A child the builder creates for a container it assembles: stored into the
    // container's field (owning pointer or plain pointer), added and shown.
    template <typename View>
    View& adoptChild (juce::Component& owner, std::unique_ptr<View>& field, std::unique_ptr<View> child)
    {
        field = std::move (child);
        owner.addAndMakeVisible (*field);
        return *field;
    }

    template <typename View>
    View& adoptChild (juce::Component& owner, View*& field, std::unique_ptr<View> child)
    {
        field = child.release();
        owner.addAndMakeVisible (*field);
        return *field;
    }

   #if KALVOR_HAS_SLIDER_CONTAINER
    std::unique_ptr<UIContainer> makeSlider (const Arguments& a)
    {
        return std::make_unique<SliderContainer> (Arguments::P (a.parameter), a.name, a.labels);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_SLIDER_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleSlider (const Arguments& a)
    {
        return std::make_unique<DoubleSliderContainer> (Arguments::P (a.parameter), a.p (0), a.name, a.colours);
    }
   #endif

   #if KALVOR_HAS_KNOB_CONTAINER
    std::unique_ptr<UIContainer> makeKnob (const Arguments& a)
    {
        auto knob = std::make_unique<KnobContainer> (Arguments::P (a.parameter), a.name, a.labels);

        if (! a.parameters.empty())
            knob->displayParameter = a.u (0);

        return knob;
    }
   #endif

   #if KALVOR_HAS_WAVEFORM_KNOB_CONTAINER
    std::unique_ptr<UIContainer> makeWaveformKnob (const Arguments& a)
    {
        auto knob = std::make_unique<WaveformKnobContainer> (Arguments::P (a.parameter), a.name,
                                                             std::vector<std::string>());
        knob->lookAndFeel.drawIcon = true;
        knob->lookAndFeel.iconName = juce::String (a.labels.at (0));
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
        return std::make_unique<XYControlContainer<XYControlView>> (Arguments::P (a.parameter), a.p (0), a.name);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_FILTER_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleFilter (const Arguments& a)
    {
        const auto filters = ContainerBuilder::sortFilterParameters (a);
        const auto group = [] (const ContainerBuilder::FilterRecord& r)
        {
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
        auto meter = std::make_unique<PeakMeterContainer> (Arguments::U (a.parameter), a.name);
        adoptChild (*meter, meter->view, std::make_unique<PeakMeterView>());
        meter->hasOutput = true;
        return meter;
    }
   #endif

   #if KALVOR_HAS_MULTIBAND_COMPRESSOR_CONTAINER
    std::unique_ptr<UIContainer> makeMultibandCompressor (const Arguments& a)
    {
        return std::make_unique<MultibandCompressorContainer> (Arguments::U (a.parameter), a.furtherParameters(), a.name);
    }
   #endif

   #if KALVOR_HAS_DOUBLE_COMPRESSOR_VIEW_CONTAINER
    std::unique_ptr<UIContainer> makeDoubleCompressorView (const Arguments& a)
    {
        auto container = std::make_unique<DoubleCompressorViewContainer> (Arguments::U (a.parameter), a.name);
        adoptChild (*container, container->window, std::make_unique<DoubleCompressorWindow>());
        container->aboveThreshold = a.p (0);
        container->belowThreshold = a.p (1);
        container->hasOutput = true;
        return container;
    }
   #endif

    std::array<Creator, containerTypeCount> makeTable()
    {
        std::array<Creator, containerTypeCount> table {};

       #if KALVOR_HAS_SLIDER_CONTAINER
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

        return table;
    }
}

Creator creatorFor (int type) noexcept
{
    static const auto table = makeTable();   // plain function pointers: no JUCE object
    return type >= 0 && type < containerTypeCount ? table[(size_t) type] : nullptr;
}
}
