#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Told when the user confirms a new preset's name and categories. */
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;

    virtual void saveAsConfirmed (juce::String presetName, std::vector<juce::String> categories) = 0;
};
