#pragma once

#include "OnOffGroupContainerBase.h"

/**
    One on/off button per parameter, each bound to its own parameter; label i
    names button i in both states (a button without a label shows "ON" and
    "OFF").
*/
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer (std::vector<Parameter*> parameters, std::string name, std::vector<std::string> labels);
    ~OnOffGroupContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffGroupContainer)
};
