/*
 * Frames a MultiCurvesComponent that fills the area inside the margins. The container hides its
 * title and does no per-tick work.
 */
#include "MultiOscilloscopeContainer.h"

MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* parameterToUse, std::string containerName)
    : UIContainer (parameterToUse, containerName),
      view (std::make_unique<MultiCurvesComponent>())
{
    addAndMakeVisible (*view);
    // The title is never placed: the curves use the whole frame.
    titleLabel->setVisible (false);
    hasOutput = true;
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer() = default;

void MultiOscilloscopeContainer::resized()
{
    const auto l = getLeftMargin(), r = getRightMargin(), t = getTopMargin(), b = getBottomMargin();
    // The view's bounds come from the margin getters alone, so no title space is reserved.
    view->setBounds ((int) l, (int) t, (int) ((float) getWidth() - (l + r)), (int) ((float) getHeight() - (t + b)));
}
