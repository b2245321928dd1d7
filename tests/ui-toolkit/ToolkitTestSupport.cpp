/*
 * Reads a parameter's plain minimum and maximum from the fixture's processor, for mapping 0..1 pad
 * positions onto parameter values.
 */
#include "ToolkitTestSupport.h"

#include "Parameter.h"

namespace ToolkitTest
{
    float ToolkitFixture::minimumOf (const std::string& identifier) const
    {
        return processor.parameter (identifier)->minimum;
    }

    float ToolkitFixture::maximumOf (const std::string& identifier) const
    {
        return processor.parameter (identifier)->maximum;
    }
}
