#pragma once

#include "ParameterBase.h"
#include "ParameterDescriptor.h"
#include "ParameterRampHolder.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/**
    One host-visible parameter of the engine: range, default and type in
    display units, unit formatting, mappings to and from 0..1, and the ramp
    holder that smooths it per sample.

    All fields except the ramp holder's state and currentListValue are fixed
    after construction and may be read from any thread.
*/
class Parameter : public ParameterBase
{
public:
    /** Copies every field of the descriptor and creates the ramp holder: a ramp
        unless the descriptor is discrete, rounded targets for integer
        parameters without a value list. */
    Parameter (int32_t index, std::string identifier, const ParameterDescriptor& descriptor,
               float defaultValue, int32_t outputValueCount);
    ~Parameter() override;

    /** Text of a value in display units ("-0dB", "1000ms", ".25", "On", ...). */
    virtual std::string valueToText (float value) const;

    /** Fixed-point text with the given decimals; a range inside -1..1 always
        uses 2 decimals and drops the leading zero (".25", "-.25"). */
    std::string formatNumber (float value, int32_t decimals) const;

    /** Index (as a float) of the value-list entry equal or nearest to value;
        the list is taken to be ascending. Callers pass hint 0. */
    float findValueIndex (float value, float hintIndex) const;

    bool isDiscrete() const noexcept         { return (flags & ParameterFlags::discrete) != 0; }
    bool hasFlag (int32_t flag) const noexcept { return (flags & flag) != 0; }
    bool hasValueList() const noexcept       { return ! values.empty(); }
    bool hasRamp() const noexcept            { return rampHolder != nullptr && rampHolder->ramp != nullptr; }
    /** A frequency parameter without linearFrequency: held in note numbers in the kernel. */
    bool isHeldAsNote() const noexcept
    {
        return type == ParameterType::frequency && ! hasFlag (ParameterFlags::linearFrequency);
    }

    /** Display units to 0..1 through toNormalised or the linear rule. */
    float toNormalisedValue (float value) const noexcept;
    /** 0..1 to display units through fromNormalised or the linear rule. */
    float fromNormalisedValue (float normalised) const noexcept;

    const float minimum;
    const float maximum;
    const float defaultValue;
    const int32_t type;
    const int32_t flags;
    const float displayScale;
    const std::vector<float> values;
    const std::vector<std::string> names;

    /** Value-list parameters only: the last value set, limited to 0..maximum. */
    std::atomic<float> currentListValue { 0.0f };

    /** Links to other parameters, or null (no parameter of this product has any). */
    std::unique_ptr<std::vector<LinkedParameterEntry>> linkedParameters;

    const ParameterMappingCallback fromNormalised;
    const ParameterMappingCallback toNormalised;
    const ParameterTextCallback valueToTextCallback;

    const std::unique_ptr<ParameterRampHolder> rampHolder;
};
