#pragma once

#include "ControlEnableRule.h"
#include "ControlGroupSwitch.h"

#include <functional>
#include <utility>
#include <vector>

/**
    Evaluation of a design's enable rules and group switches as pure functions.
    The editor stores parameter changes into the records from its listener and
    applies the dirty records on its timer tick.
*/
namespace ControlRules
{
    /** Whether a condition holds: with values, currentValue is one of them; without,
        currentValue > 0 in any-mode, != 0 in all-mode. */
    bool conditionHolds (const EnableCondition& condition, bool anyCondition) noexcept;

    /** Whether a rule's targets are active: all-mode, every condition holds (true
        without conditions); any-mode, at least one holds (false without). */
    bool areTargetsActive (const ControlEnableRule& rule) noexcept;

    /** A value truncated toward zero (what a parameter change stores). */
    int truncatedValue (float value) noexcept;

    /** A value rounded to the nearest integer, halves away from zero (what a start-up sync stores). */
    int roundedValue (float value) noexcept;

    /** Stores a changed parameter value: in every rule the first condition on that
        index takes the truncated value and the rule becomes dirty; then the first
        switch on that index takes it as its group and becomes dirty. */
    void storeParameterChange (const std::vector<ControlEnableRule*>& rules,
                               const std::vector<ControlGroupSwitch*>& switches,
                               int parameterIndex, float value);

    /** Brings every condition and switch to the current (rounded) values given by
        valueOf and marks them dirty; a rule without conditions stays untouched. */
    void syncAll (const std::vector<ControlEnableRule*>& rules,
                  const std::vector<ControlGroupSwitch*>& switches,
                  const std::function<float (int)>& valueOf);

    /** Applies a dirty rule: setInactive (key, inactive) for every target in order,
        then clears dirty. Nothing when the rule is clean. */
    void applyRule (ControlEnableRule& rule, const std::function<void (int, bool)>& setInactive);

    /** Applies a dirty switch: setVisible (key, false) for every key of every group,
        then setVisible (key, true) for the keys of the selected group (none when it
        lies outside the groups); clears dirty. Nothing when the switch is clean. */
    void applySwitch (ControlGroupSwitch& groupSwitch, const std::function<void (int, bool)>& setVisible);
}
