#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    Sets a host parameter to a plain value the way the toolkit's views do it
    outside a slider: the value is snapped to the parameter's range and
    interval, and the host is told unless the normalised value is
    approximately unchanged. No change gesture is begun or ended; the caller
    decides about undo transactions. A null parameter is ignored.
*/
inline void assignPlainValue (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto snapped = range.snapToLegalValue (juce::jlimit (range.start, range.end, plainValue));
    const auto normalised = parameter->convertTo0to1 (snapped);

    if (! juce::approximatelyEqual (parameter->getValue(), normalised))
        parameter->setValueNotifyingHost (normalised);
}
