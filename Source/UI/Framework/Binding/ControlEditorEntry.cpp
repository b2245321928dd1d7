/*
 * Defines the two constructors of the control-editor row record; only the second fills the
 * custom-range fields and sets hasCustomRange.
 */
#include "ControlEditorEntry.h"

// hasCustomRange stays false, so defaultValue, unitText and the range fields keep their zero or
// empty defaults.
ControlEditorEntry::ControlEditorEntry (juce::String entryLabel, Parameter* entryParameter)
    : label (std::move (entryLabel)), parameter (entryParameter)
{
}

// The mapping callbacks are stored as given; null ones stay null.
ControlEditorEntry::ControlEditorEntry (juce::String entryLabel, Parameter* entryParameter, float defaultPlainValue,
                                        juce::String unit, float start, float end,
                                        ParameterMappingCallback toNormalisedCallback,
                                        ParameterMappingCallback fromNormalisedCallback)
    : label (std::move (entryLabel)),
      parameter (entryParameter),
      hasCustomRange (true),
      defaultValue (defaultPlainValue),
      unitText (std::move (unit)),
      rangeStart (start),
      rangeEnd (end),
      toNormalised (toNormalisedCallback),
      fromNormalised (fromNormalisedCallback)
{
}
