/*
 * Builds one on/off button per parameter and gives button i the label at index i when there is
 * one; the base class owns the buttons and lays them out.
 */
#include "OnOffGroupContainer.h"

#include "OnOffContainer.h"

OnOffGroupContainer::OnOffGroupContainer (std::vector<Parameter*> parameters, std::string containerName,
                                          std::vector<std::string> labels)
    : OnOffGroupContainerBase (parameters, containerName)
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        std::vector<std::string> buttonLabels;

        // A parameter past the end of labels gets an empty label list.
        if (i < labels.size())
            buttonLabels.push_back (labels[i]);

        addButton (std::make_unique<OnOffContainer> (parameters[i], std::string(), buttonLabels));
    }
}

OnOffGroupContainer::~OnOffGroupContainer() = default;
