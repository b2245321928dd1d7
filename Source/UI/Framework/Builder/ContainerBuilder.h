#pragma once

#include "ContainerType.h"
#include "UIContainer.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class ParameterBase;
class Parameter;
class ParameterUI;

/** The editor's containers by parameter index (not owned by the map). */
using ContainerMap = std::map<int, UIContainer*>;

/**
    Turns one design element into one container: the ContainerType number
    chooses the class, the element's parameters, labels and colours become its
    constructor arguments.

    build() first checks the arguments the type reads (a further-parameter
    list too short raises std::out_of_range and builds nothing), then hands
    them to the type's creator. Creators live in a table, one per type, each
    building that type's own class. Types outside 0 .. 32 have no creator
    (isAvailable is false) and build nothing.
*/
class ContainerBuilder
{
public:
    ContainerBuilder();
    virtual ~ContainerBuilder();

    /** The element's arguments, with the conversions the creators use. */
    struct Arguments
    {
        ParameterBase* parameter = nullptr;
        std::string name;
        int containerType = -1;
        std::vector<ParameterBase*> parameters;
        std::vector<std::string> labels;
        std::vector<juce::Colour> colours;

        /** x as a Parameter (null for a display-only entry or null). */
        static Parameter* P (ParameterBase* x) noexcept;
        /** x as a ParameterUI (null for a host parameter or null). */
        static ParameterUI* U (ParameterBase* x) noexcept;

        /** Further parameter i, range-checked (std::out_of_range past the end). */
        ParameterBase* at (size_t i) const;
        Parameter* p (size_t i) const    { return P (at (i)); }
        ParameterUI* u (size_t i) const  { return U (at (i)); }

        /** P of every further parameter, in order. */
        std::vector<Parameter*> furtherParameters() const;
        /** P (parameter) followed by P of every further parameter. */
        std::vector<Parameter*> allParameters() const;
    };

    using Creator = std::unique_ptr<UIContainer> (*) (const Arguments&);

    /** A new container for the element, owned by the caller; null for a type outside
        0 .. 32 or one whose class is not available. Throws std::out_of_range when the
        further parameters (or, for type 3, the labels) are fewer than the type reads. */
    virtual std::unique_ptr<UIContainer> build (ParameterBase* parameter, std::string name, int containerType,
                                                std::vector<ParameterBase*> parameters,
                                                std::vector<std::string> labels,
                                                std::vector<juce::Colour> colours);

    /** Raises std::out_of_range when a type's argument needs are not met. */
    static void checkArguments (const Arguments& arguments);

    /** The class a type builds ("SliderContainer", ...); empty outside 0 .. 32. */
    static const char* getClassName (int containerType) noexcept;

    /** Whether the type has a creator (every type of the vocabulary, 0 .. 32). */
    static bool isAvailable (int containerType) noexcept;

    /** The creator of a type, or null. */
    static Creator getCreator (int containerType) noexcept;

    /** The two filter groups of a double filter (frequency, resonance, gain, state),
        sorted from the element's parameter followed by the further parameters. */
    struct FilterRecord
    {
        Parameter* frequency = nullptr;
        Parameter* resonance = nullptr;
        Parameter* gain = nullptr;
        Parameter* state = nullptr;
    };

    static std::pair<FilterRecord, FilterRecord> sortFilterParameters (const Arguments& arguments);

private:
    JUCE_DECLARE_NON_COPYABLE (ContainerBuilder)
};
