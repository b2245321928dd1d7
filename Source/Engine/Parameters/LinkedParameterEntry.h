#pragma once

#include <string>

class Parameter;

/**
    A value-dependent link from one parameter to another: entry i of a
    parameter's link list belongs to its value i. The kernel resolves `name`
    to a parameter when it binds its list and marks that parameter as changed
    when it publishes values.
*/
struct LinkedParameterEntry
{
    std::string name;
    Parameter* linkedParameter = nullptr;  ///< not owned; null until bound
};
