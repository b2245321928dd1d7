#pragma once

#include <vector>

/** Shows one of several groups of containers: group n while the parameter's value is n. */
struct ControlGroupSwitch
{
    /** Parameter that selects the group. */
    int parameterIndex = -1;
    /** The groups of container keys. */
    std::vector<std::vector<int>> groups;
    /** The selecting value changed; the next editor tick applies the switch. */
    bool dirty = false;
    /** Index of the group to show. */
    int selectedGroup = 0;
};
