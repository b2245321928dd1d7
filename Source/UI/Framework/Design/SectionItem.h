#pragma once

#include <vector>

/** One control in a section column. */
struct SectionItem
{
    /** Key of the element whose container is placed here. */
    int parameterIndex = -1;
    /** Height of the control in the section's vertical units. */
    float height = 1.0f;
    /** Empty space above the control, in the same units. */
    float gapAbove = 0.0f;   // the page and section code also calls it gap
    /** Width as a multiple of the column's width (above 1 extends over the next columns). */
    float widthInColumns = 1.0f;   // also called widthFactor
    /** Keys of further containers that get exactly the same bounds. */
    std::vector<int> linkedParameterIndices;
};
