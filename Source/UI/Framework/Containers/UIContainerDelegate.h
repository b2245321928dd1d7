#pragma once

#include "ControlEditorEntry.h"

#include <vector>

/** The editor's side of a container: a right click asks it to open the control editor. */
class UIContainerDelegate
{
public:
    virtual ~UIContainerDelegate() = default;

    virtual void openControlEditor (std::vector<ControlEditorEntry> entries) = 0;
};
