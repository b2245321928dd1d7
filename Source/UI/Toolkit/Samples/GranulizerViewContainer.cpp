/*
 * Stacks the static grid and the animated grains layer at the same content bounds, so the
 * projected grains line up with the grid.
 */
#include "GranulizerViewContainer.h"

GranulizerViewContainer::GranulizerViewContainer (ParameterUI* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      background (std::make_unique<GranulizerViewBackground>()),
      grainsLayer (std::make_unique<GrainsComponent>())
{
    // The grains layer is not opaque so the grid shows through, and because it is added second it
    // lies above the grid.
    grainsLayer->setOpaque (false);
    grainsLayer->setFramesPerSecond (30);
    addAndMakeVisible (*background);
    addAndMakeVisible (*grainsLayer);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    grainsLayer.reset();
    background.reset();
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const auto content = getContentBounds().toType<int>();
    background->setBounds (content);
    grainsLayer->setBounds (content);
}
