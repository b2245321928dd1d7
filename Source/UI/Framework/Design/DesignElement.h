#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

class UIContainer;

/**
    One control of a design: the container type to build for a parameter-list
    entry, its title, further parameter indices, texts and colours. Plain
    record, copied freely.
*/
struct DesignElement
{
    DesignElement() = default;

    DesignElement (std::string elementName, int type, std::vector<int> indices = {},
                   std::vector<std::string> elementLabels = {}, std::vector<bool> elementSeparators = { false, false },
                   std::vector<juce::Colour> elementColours = {})
        : name (std::move (elementName)),
          containerType (type),
          parameterIndices (std::move (indices)),
          labels (std::move (elementLabels)),
          separators (std::move (elementSeparators)),
          colours (std::move (elementColours))
    {
    }

    /** Title of the container (shown upper-cased); empty for none. */
    std::string name;
    /** ContainerType of the container to build; -1 = no container. */
    int containerType = -1;
    /** Further parameter-list entries the container works on, in the order its type expects. */
    std::vector<int> parameterIndices;
    /** Texts handed to the container (button, state and option texts). */
    std::vector<std::string> labels;
    /** [0] a separator tick on the left edge, [1] on the right edge. */
    std::vector<bool> separators { false, false };
    /** Colours handed to the container. */
    std::vector<juce::Colour> colours;
    /** Colour of the section that shows the element; set by the editor. */
    juce::Colour colour { 0xff000000 };
    /** A ready-made container to use instead of building one; not owned here. */
    UIContainer* container = nullptr;
};

/** The element list of a design, by parameter-list index. */
using DesignElementList = std::map<int, DesignElement>;

/** Builds an element list from (key, element) pairs; a repeated key keeps its first element. */
inline DesignElementList makeDesignElementList (std::vector<std::pair<int, DesignElement>> pairs)
{
    DesignElementList list;

    for (auto& [key, element] : pairs)
        list.emplace (key, std::move (element));   // emplace keeps an existing key's element

    return list;
}
