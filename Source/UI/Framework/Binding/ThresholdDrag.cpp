/*
 * Runs a threshold drag on a compressor display: begin opens one undo step and records the pressed
 * height, add registers each threshold with its starting position and host gesture, moveTo sets
 * them from the pointer offset and pushes the other threshold along when they cross, and end
 * closes the gestures.
 */
#include "ThresholdDrag.h"

#include "HostParameter.h"

void ThresholdDrag::begin (juce::AudioProcessorValueTreeState* state, float pressedProportion)
{
    // An unfinished earlier drag is closed first, so its gestures and entries never carry over.
    end();
    gesture.begin (state);
    startProportion = pressedProportion;
}

void ThresholdDrag::add (juce::RangedAudioParameter* parameter, float startNormalised)
{
    if (parameter == nullptr)
        return;

    entries.push_back ({ parameter, startNormalised });
    gesture.add (parameter);
}

void ThresholdDrag::moveTo (float proportion, float levelRange,
                            juce::RangedAudioParameter* aboveThreshold,
                            juce::RangedAudioParameter* belowThreshold)
{
    for (const auto& entry : entries)
    {
        // Example: levelRange 60, pressed at 0.5, start 0.75 (-15 dB), pointer at 0.6: (0.6 - 0.5
        // + 0.75) * 60 - 60 = -9 dB, limited to -60 .. 0.
        const float v = juce::jlimit (-levelRange, 0.0f, (proportion - startProportion + entry.startNormalised) * levelRange - levelRange);
        HostParameter::assign (entry.parameter, v);

        // Without both thresholds there is no ordering to keep.
        if (aboveThreshold == nullptr || belowThreshold == nullptr)
            continue;

        const float above = HostParameter::getPlainValue (aboveThreshold);
        const float below = HostParameter::getPlainValue (belowThreshold);

        // The threshold pushed along joins the drag's gesture before it moves.
        if (entry.parameter == aboveThreshold && below > above)
        {
            gesture.add (belowThreshold);
            HostParameter::assign (belowThreshold, above);
        }
        else if (entry.parameter == belowThreshold && below > above)
        {
            gesture.add (aboveThreshold);
            HostParameter::assign (aboveThreshold, below);
        }
    }
}

void ThresholdDrag::end()
{
    gesture.end();
    entries.clear();
}
