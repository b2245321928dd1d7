/*
 * Stores the display name given at construction; destruction needs no extra steps.
 */
#include "PresetObject.h"

PresetObject::PresetObject (const juce::String& objectName)
    : name (objectName)
{
}

PresetObject::~PresetObject() = default;
