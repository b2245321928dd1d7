#pragma once

#include "ParameterTypes.h"

#include <juce_core/juce_core.h>

class Parameter;

/**
    What a container hands to the editor for each parameter the control
    editor should show when the user right-clicks a control.

    With a custom range, the host parameter's plain value is the 0..1
    position in the display range rangeStart..rangeEnd, mapped through
    toNormalised / fromNormalised (linear when they are null).
*/
struct ControlEditorEntry
{
    ControlEditorEntry() = default;

    /** An entry for a parameter's own range: no custom range. */
    ControlEditorEntry (juce::String label, Parameter* parameter);

    /** An entry with a custom display range. */
    ControlEditorEntry (juce::String label, Parameter* parameter, float defaultValue, juce::String unitText,
                        float rangeStart, float rangeEnd, ParameterMappingCallback toNormalised,
                        ParameterMappingCallback fromNormalised);

    /** The row's name. */
    juce::String label;
    /** The parameter the row edits; null when the container's parameter is display-only. Not owned. */
    Parameter* parameter = nullptr;
    /** The row uses the range below instead of the parameter's own (also known as customRange). */
    bool hasCustomRange = false;
    /** Value the "Set to default value" button sets with a custom range (also known as customDefault). */
    float defaultValue = 0.0f;
    /** Unit shown with a custom range (also known as customText). */
    juce::String unitText;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    ParameterMappingCallback toNormalised = nullptr;
    ParameterMappingCallback fromNormalised = nullptr;
};
