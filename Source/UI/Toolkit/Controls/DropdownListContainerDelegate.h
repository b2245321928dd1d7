#pragma once

#include <string>

class DropdownListContainer;

/** Hears the choices of a drop-down list that is not bound to a host parameter. */
class DropdownListContainerDelegate
{
public:
    virtual ~DropdownListContainerDelegate() = default;

    virtual void dropdownListItemSelected (DropdownListContainer* container, int index, std::string itemText) = 0;
};
