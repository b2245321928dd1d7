#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** What reading a preset yields: the parameter state ("Parameters", one child per parameter with "id" and "value"). */
struct PresetData
{
    juce::ValueTree state;
};
