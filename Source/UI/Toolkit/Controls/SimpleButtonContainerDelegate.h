#pragma once

class SimpleButtonContainer;

/** Hears the clicks of a SimpleButtonContainer. */
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;

    virtual void simpleButtonClicked (SimpleButtonContainer* button) = 0;
};
