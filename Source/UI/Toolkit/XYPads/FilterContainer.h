#pragma once

#include "FilterView.h"
#include "XYControlContainer.h"

/** A filter pad: cutoff (x) and resonance (y) bound to a FilterView. */
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer (Parameter* cutoff, Parameter* resonance, std::string containerName)
        : XYControlContainer<FilterView> (cutoff, resonance, std::move (containerName)) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterContainer)
};
