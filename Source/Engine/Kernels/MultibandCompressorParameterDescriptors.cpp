/*
 * Builds one table of parameter descriptors, indexed by parameter kind, giving each kind its
 * range, display type, flags and display scale, plus optional normalised mappings or value-to-text
 * callbacks. The anonymous-namespace helpers take and return descriptors by value, so they nest,
 * as in cubic (make (...)). The constructor fills the shared kinds first, then the multiband
 * compressor's own. shared() hands out a single instance built on first use.
 */
#include "MultibandCompressorParameterDescriptors.h"

#include "ParameterMapping.h"

namespace
{
    // Only range, type, flags and scale are set here; by default there are no flags and a scale of
    // 1. The mapping and text callbacks keep whatever a default-constructed ParameterDescriptor
    // holds.
    ParameterDescriptor make (float minimum, float maximum, int32_t type, int32_t flags = ParameterFlags::none,
                              float displayScale = 1.0f)
    {
        ParameterDescriptor d;
        d.minimum = minimum;
        d.maximum = maximum;
        d.type = type;
        d.flags = flags;
        d.displayScale = displayScale;
        return d;
    }

    ParameterDescriptor withMapping (ParameterDescriptor d, ParameterMappingCallback from, ParameterMappingCallback to)
    {
        d.fromNormalised = from;
        d.toNormalised = to;
        return d;
    }

    // Each wrapper sets the from- and to-normalised callbacks as a pair, so a descriptor built
    // through them never carries only one direction.
    ParameterDescriptor cubic (ParameterDescriptor d)         { return withMapping (std::move (d), cubicFromNormalised, cubicToNormalised); }
    ParameterDescriptor logFrequencyMapped (ParameterDescriptor d)  { return withMapping (std::move (d), logFrequencyFromNormalised, logFrequencyToNormalised); }

    ParameterDescriptor withText (ParameterDescriptor d, ParameterTextCallback text)
    {
        d.valueToTextCallback = text;
        return d;
    }

    // Any index outside 0..2 gives an empty string, so -1 and 3 show as "".
    std::string nameFromTable (const char* const (&table)[3], int32_t index)
    {
        return index >= 0 && index < 3 ? table[index] : "";
    }
}

std::string MultibandCompressorParameterDescriptors::bandNameText (int32_t index)
{
    // Indices 0..2 match the bandSelector range below, so a value of 1 shows as "Mid".
    static const char* const names[3] { "Low", "Mid", "High" };
    return nameFromTable (names, index);
}

std::string MultibandCompressorParameterDescriptors::sidechainModeText (int32_t index)
{
    // Indices 0..2 match the sidechainMode range below.
    static const char* const names[3] { "Off", "Internal", "External" };
    return nameFromTable (names, index);
}

MultibandCompressorParameterDescriptors::MultibandCompressorParameterDescriptors()
{
    using namespace ParameterType;
    constexpr auto discrete = ParameterFlags::discrete;
    auto& d = descriptors;

    // The common set.
    d[booleanSmoothed]        = make (0.0f, 1.0f, boolean);
    d[booleanDiscrete]        = make (0.0f, 1.0f, boolean, discrete);
    d[unit]                   = make (0.0f, 1.0f, number);
    d[unitDiscrete]           = make (0.0f, 1.0f, number, discrete);
    d[bipolar]                = make (-1.0f, 1.0f, number);
    d[bipolarDiscrete]        = make (-1.0f, 1.0f, number, discrete);
    d[Number::percent]        = make (0.0f, 100.0f, ParameterType::percent);
    d[percentDiscrete]        = make (0.0f, 100.0f, ParameterType::percent, discrete);
    d[bipolarPercent]         = make (-100.0f, 100.0f, ParameterType::percent);
    // Same 0..100 percent range as percent, but with a display scale of 0.01.
    d[percentScaled]          = make (0.0f, 100.0f, ParameterType::percent, ParameterFlags::none, 0.01f);
    d[bipolarPercentScaled]   = make (-100.0f, 100.0f, ParameterType::percent, ParameterFlags::none, 0.01f);
    d[bipolarPercentDiscrete] = make (-100.0f, 100.0f, ParameterType::percent, discrete);
    d[halfBipolar]            = make (-0.5f, 0.5f, number);
    d[octaveShift]            = make (-2.0f, 2.0f, integer);
    d[semitoneShift]          = make (-12.0f, 12.0f, integer);
    d[halfPercent]            = make (-50.0f, 50.0f, ParameterType::percent);
    d[fraction]               = make (0.01f, 0.99f, number);
    d[phase]                  = make (-180.0f, 180.0f, degrees);
    d[Number::linearFrequency] = cubic (make (20.0f, 20000.0f, frequency, ParameterFlags::linearFrequency));
    d[filterResonance]        = make (-24.0f, 24.0f, decibels, ParameterFlags::publishPlain);
    d[Number::rate]           = cubic (make (0.0625f, 40.0f, ParameterType::rate));
    d[Number::logFrequency]   = logFrequencyMapped (make (20.0f, 20000.0f, frequency, ParameterFlags::publishPlain));
    d[Number::time]           = cubic (make (0.0f, 16000.0f, milliseconds));

    // The multiband compressor's own.
    d[factor]                 = make (-100.0f, 100.0f, ParameterType::percent, ParameterFlags::none, 0.01f);
    // Uses the log mapping like logFrequency, but carries the linearFrequency flag where
    // logFrequency carries publishPlain.
    d[crossoverFrequency]     = logFrequencyMapped (make (20.0f, 20000.0f, frequency, ParameterFlags::linearFrequency));
    d[aboveThreshold]         = make (-54.0f, 0.0f, decibels);
    d[belowThreshold]         = make (-60.0f, -6.0f, decibels);
    d[aboveRatio]             = cubic (make (0.5f, 32.0f, ratio));
    d[belowRatio]             = cubic (make (0.5f, 16.0f, ratio));
    d[knee]                   = make (0.01f, 12.0f, decibels);
    // Three integer choices, 0..2, one for each of the kernel's three lookAheadTimes entries.
    d[lookAhead]              = make (0.0f, 2.0f, integer, discrete);
    // The attack range of 0.1..50 ms and the release range of 1..1000 ms below match the kernel's
    // attackMinimum/attackMaximum and releaseMinimum/releaseMaximum.
    d[bandAttack]             = cubic (make (0.1f, 50.0f, milliseconds, ParameterFlags::showOutputValue));
    d[bandRelease]            = cubic (make (1.0f, 1000.0f, milliseconds, ParameterFlags::showOutputValue));
    d[gain]                   = make (-36.0f, 36.0f, decibels);
    d[bandGain]               = make (-24.0f, 24.0f, decibels);
    d[Number::sidechainGain]  = make (-24.0f, 36.0f, decibels);
    // The text callback turns the integer choice into a band name.
    d[bandSelector]           = withText (make (0.0f, 2.0f, integer, discrete), &bandNameText);
    d[sidechainMode]          = withText (make (0.0f, 2.0f, integer, discrete), &sidechainModeText);
}

MultibandCompressorParameterDescriptors::~MultibandCompressorParameterDescriptors() = default;

// A function-local static is built on the first call, and that construction is thread-safe under
// C++11. Every later call returns the same instance.
const MultibandCompressorParameterDescriptors& MultibandCompressorParameterDescriptors::shared()
{
    static const MultibandCompressorParameterDescriptors instance;
    return instance;
}
