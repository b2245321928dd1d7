#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ParameterList;

/** What the preset manager needs from the processor. All calls come from the message thread. */
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    /** The tree becomes the parameter state; every parameter takes the value it holds. */
    virtual void replaceParameterState (juce::ValueTree newState) = 0;

    /** Stores the favourites text persistently (the settings file). */
    virtual void storeFavourites (const juce::String& favouritesText) = 0;

    /** Reads the stored favourites text back (fresh from disk) and hands it to
        PresetManager::restoreFavourites - also when it is empty. */
    virtual void restoreFavourites() = 0;

    /** The kernel's parameter list. */
    virtual ParameterList* getParameterList() = 0;

    /** A copy of the current parameter state. */
    virtual juce::ValueTree copyParameterState() = 0;
};
