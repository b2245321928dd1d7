#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Told about every category toggle the user clicks; the preset browser implements it. */
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;

    /** The whole selection after the change, lower case, in the order switched on. */
    virtual void categoriesChanged (std::vector<juce::String> selectedCategories) = 0;
};
