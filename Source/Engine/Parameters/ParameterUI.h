#pragma once

#include "ParameterBase.h"

/**
    A display-only entry of a parameter list (views and meters): no range, no
    ramp, never a host parameter. It only names an index whose output values
    the kernel publishes for the editor.
*/
class ParameterUI : public ParameterBase
{
public:
    using ParameterBase::ParameterBase;
    ~ParameterUI() override;
};
