/*
 * Checks the rule logic behind enabling and showing controls. An EnableCondition holds for its
 * parameter's current value, and a ControlEnableRule combines its conditions in all-mode or
 * any-mode and reports its targets. A ControlGroupSwitch shows one group of containers and hides
 * the rest. Values arrive through storeParameterChange, which truncates, or syncAll, which rounds,
 * and both mark what they change as dirty. applyRule and applySwitch call back only for dirty
 * objects, so values must be stored before they are applied.
 */
#include "ControlRules.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    // Builds a condition on one parameter index, with its listed values and a current value.
    EnableCondition condition (int index, std::vector<int> values, int current)
    {
        EnableCondition c;
        c.parameterIndex = index;
        c.values = std::move (values);
        c.currentValue = current;
        return c;
    }

    struct ConditionCase
    {
        const char* what;
        std::vector<int> values;
        int currentValue;
        bool anyMode;
        bool holds;
    };

    // With no listed values, a condition holds in all-mode for both nonzero values tried (1 and
    // -1) but in any-mode only for 1. With values listed, it holds when the current value is among
    // them, zero included.
    const ConditionCase conditionCases[] = {
        { "empty, 0, all-mode",        {},        0, false, false },
        { "empty, 1, all-mode",        {},        1, false, true  },
        { "empty, -1, all-mode",       {},       -1, false, true  },
        { "empty, 0, any-mode",        {},        0, true,  false },
        { "empty, 1, any-mode",        {},        1, true,  true  },
        { "empty, -1, any-mode",       {},       -1, true,  false },
        { "listed value",              { 1, 3 },  3, false, true  },
        { "unlisted value",            { 1, 3 },  2, false, false },
        { "zero listed",               { 0 },     0, true,  true  },
    };

    // Applies a rule to a map of container states, as the editor's tick does.
    std::map<int, bool> applyToFresh (ControlEnableRule rule)
    {
        std::map<int, bool> inactive;
        // applyRule reports nothing for a clean rule, so this copy is marked dirty first.
        rule.dirty = true;
        // Records the inactive flag per target key; a later call for the same key overwrites it.
        ControlRules::applyRule (rule, [&inactive] (int key, bool isInactive) { inactive[key] = isInactive; });
        return inactive;
    }
}

TEST (ControlRules, ConditionTable)
{
    for (const auto& c : conditionCases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (ControlRules::conditionHolds (condition (5, c.values, c.currentValue), c.anyMode), c.holds);
    }
}

TEST (ControlRules, RulesCombineTheirConditions)
{
    struct RuleCase
    {
        const char* what;
        std::vector<EnableCondition> conditions;
        bool anyMode;
        bool active;
    };

    // An empty rule is active in all-mode and inactive in any-mode, like an empty AND and an empty
    // OR. condition (1, {}, 0) fails in both modes because its value is zero.
    const RuleCase cases[] = {
        { "no conditions, all-mode",     {}, false, true },
        { "no conditions, any-mode",     {}, true,  false },
        { "all hold, all-mode",          { condition (1, {}, 1), condition (2, { 2 }, 2) }, false, true },
        { "one fails, all-mode",         { condition (1, {}, 1), condition (2, { 2 }, 0) }, false, false },
        { "one holds, any-mode",         { condition (1, {}, 0), condition (2, { 2 }, 2) }, true,  true },
        { "none holds, any-mode",        { condition (1, {}, 0), condition (2, { 2 }, 1) }, true,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Targets 7 and 8 each get one callback, flagged inactive exactly when the rule is not
        // active.
        ControlEnableRule rule (c.conditions, { 7, 8 });
        rule.anyCondition = c.anyMode;
        EXPECT_EQ (ControlRules::areTargetsActive (rule), c.active);

        const auto inactive = applyToFresh (rule);
        ASSERT_EQ (inactive.size(), 2u);
        EXPECT_EQ (inactive.at (7), ! c.active);
        EXPECT_EQ (inactive.at (8), ! c.active);
    }
}

TEST (ControlRules, CleanRulesAndSwitchesChangeNothing)
{
    // A freshly built rule and a switch whose dirty flag was never set produce no callbacks at
    // all.
    ControlEnableRule rule ({ condition (1, {}, 0) }, { 7 });
    int calls = 0;
    ControlRules::applyRule (rule, [&calls] (int, bool) { ++calls; });

    ControlGroupSwitch groupSwitch;
    groupSwitch.groups = { { 1 }, { 2 } };
    ControlRules::applySwitch (groupSwitch, [&calls] (int, bool) { ++calls; });

    EXPECT_EQ (calls, 0);
}

TEST (ControlRules, SwitchShowsOnlyTheSelectedGroup)
{
    struct SwitchCase
    {
        int selected;
        std::map<int, bool> visible;
    };

    // Group indices 0 to 2 show their own group and hide the others. Indices 3 and -1 name no
    // group, so every grouped container is hidden.
    const SwitchCase cases[] = {
        { 0,  { { 10, true },  { 11, true },  { 20, false }, { 30, false } } },
        { 1,  { { 10, false }, { 11, false }, { 20, true },  { 30, false } } },
        { 2,  { { 10, false }, { 11, false }, { 20, false }, { 30, true } } },
        { 3,  { { 10, false }, { 11, false }, { 20, false }, { 30, false } } },
        { -1, { { 10, false }, { 11, false }, { 20, false }, { 30, false } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.selected);
        ControlGroupSwitch groupSwitch;
        groupSwitch.parameterIndex = 4;
        groupSwitch.groups = { { 10, 11 }, { 20 }, { 30 } };
        groupSwitch.selectedGroup = c.selected;
        groupSwitch.dirty = true;

        // Key 99 belongs to no group. It must survive untouched, showing that applySwitch reports
        // only grouped containers.
        std::map<int, bool> visible { { 99, true } };   // a container in no group
        ControlRules::applySwitch (groupSwitch, [&visible] (int key, bool isVisible) { visible[key] = isVisible; });

        EXPECT_FALSE (groupSwitch.dirty);
        EXPECT_TRUE (visible.at (99));
        visible.erase (99);
        EXPECT_EQ (visible, c.visible);
    }
}

TEST (ControlRules, ChangesTruncateAndReachOnlyTheFirstMatch)
{
    ControlEnableRule first ({ condition (3, {}, 0), condition (3, {}, 0) }, { 7 });
    ControlEnableRule other ({ condition (4, {}, 0) }, { 8 });
    ControlGroupSwitch switchA, switchB;
    switchA.parameterIndex = switchB.parameterIndex = 3;

    // Index 3 with the value -1.7 reaches only the first condition of the first rule and only the
    // first switch.
    ControlRules::storeParameterChange ({ &first, &other }, { &switchA, &switchB }, 3, -1.7f);

    EXPECT_EQ (first.conditions[0].currentValue, -1);   // toward zero
    EXPECT_EQ (first.conditions[1].currentValue, 0);    // later conditions are not examined
    EXPECT_TRUE (first.dirty);
    EXPECT_FALSE (other.dirty);
    EXPECT_EQ (switchA.selectedGroup, -1);
    EXPECT_TRUE (switchA.dirty);
    EXPECT_FALSE (switchB.dirty);

    // 2.9 truncates to 2, just as -1.7 went to -1.
    ControlRules::storeParameterChange ({ &first }, {}, 3, 2.9f);
    EXPECT_EQ (first.conditions[0].currentValue, 2);
}

TEST (ControlRules, SyncRoundsAndSkipsRulesWithoutConditions)
{
    ControlEnableRule rule ({ condition (1, {}, 0), condition (2, {}, 0) }, { 7 });
    ControlEnableRule empty ({}, { 8 });
    ControlGroupSwitch groupSwitch;
    groupSwitch.parameterIndex = 3;

    const std::map<int, float> values { { 1, 2.5f }, { 2, -0.5f }, { 3, 1.49f } };
    // Values come from the callback per index: 2.5 rounds to 3, -0.5 to -1, and the switch's 1.49
    // to group 1.
    ControlRules::syncAll ({ &rule, &empty }, { &groupSwitch }, [&values] (int index) { return values.at (index); });

    EXPECT_EQ (rule.conditions[0].currentValue, 3);    // halves away from zero
    EXPECT_EQ (rule.conditions[1].currentValue, -1);
    EXPECT_TRUE (rule.dirty);
    // A rule with no conditions is not marked dirty by a sync.
    EXPECT_FALSE (empty.dirty);
    EXPECT_EQ (groupSwitch.selectedGroup, 1);
    EXPECT_TRUE (groupSwitch.dirty);
}
