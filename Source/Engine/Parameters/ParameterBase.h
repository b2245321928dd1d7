#pragma once

#include <cstdint>
#include <string>

/**
    Root of every entry of a ParameterList.

    An entry is either a Parameter (a host-visible value) or a ParameterUI (a
    display-only entry that only carries values the kernel publishes for the
    editor). Entries are not copyable: the kernel, the processor and the editor
    keep plain pointers to them for the lifetime of the kernel.
*/
class ParameterBase
{
public:
    ParameterBase (int32_t index, std::string identifier, int32_t outputValueCount);
    virtual ~ParameterBase();

    ParameterBase (const ParameterBase&) = delete;
    ParameterBase& operator= (const ParameterBase&) = delete;

    /** Position of the entry in its list; everything refers to parameters by it. */
    const int32_t index;

    /** Value-tree, preset and state key; never contains ':'. */
    const std::string identifier;

    /** Same string as identifier, under the short name the editor code uses. */
    const std::string& id { identifier };

    /** How many floats the kernel publishes for this entry (0 = none). */
    const int32_t outputValueCount;
};
