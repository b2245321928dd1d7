/*
 * Compares the host's parameters with the kernel's own list: names, order, the texts at both ends
 * of each range, boolean step counts, defaults, and the thousandth grid of mapped values. It also
 * checks that host changes reach the processor's plain values. engineText renders a kernel value
 * as the kernel would, so that host texts can be compared with it.
 */
#include "PluginFixture.h"

#include "MultibandCompressorParameterList.h"
#include "Parameter.h"
#include "ParameterTypes.h"

namespace
{
// Booleans read On for any non-zero value. Integers use their text callback when they have one,
// and every other value goes through valueToText.
juce::String engineText (const Parameter& p, float value)
{
    if (p.type == ParameterType::boolean)
        return value != 0.0f ? "On" : "Off";

    if (p.type == ParameterType::integer && p.valueToTextCallback != nullptr)
        return juce::String (p.valueToTextCallback ((int32_t) value));

    return juce::String (p.valueToText (value));
}
} // namespace

TEST_F (PluginFixture, PublishesTheKernelParametersInDeclarationOrderPlusBypass)
{
    MultibandCompressorParameterList list;
    const auto& hostParameters = instance().getParameters();

    // 58 own parameters plus the host's bypass make 59, so host index i must be the kernel's i-th
    // parameter.
    ASSERT_EQ ((int) list.ownParameters.size(), 58);
    ASSERT_EQ (hostParameters.size(), 59);

    for (size_t i = 0; i < list.ownParameters.size(); ++i)
    {
        const auto& p = *list.ownParameters[i];
        auto* host = hostParameters[(int) i];
        SCOPED_TRACE (p.identifier);

        EXPECT_EQ (host->getName (1024), juce::String (p.identifier));
        EXPECT_TRUE (host->isAutomatable());

        // Ranges as the host shows them: the texts of both ends.
        const auto minimum = p.type == ParameterType::integer ? (float) (int) p.minimum : p.minimum;
        const auto maximum = p.type == ParameterType::integer ? (float) (int) p.maximum : p.maximum;
        // Normalised 0 and 1 are the two range ends. Integer bounds are truncated first, so a
        // bound of 3.9 is compared as the text of 3.
        EXPECT_EQ (host->getText (0.0f, 1024), engineText (p, minimum));
        EXPECT_EQ (host->getText (1.0f, 1024), engineText (p, maximum));

        if (p.type == ParameterType::boolean)
        {
            EXPECT_EQ (host->getNumSteps(), 2);
        }
    }

    EXPECT_TRUE (hostParameters.getLast()->getName (1024).containsIgnoreCase ("bypass"));
}

TEST_F (PluginFixture, DefaultsAreTheKernelDefaults)
{
    MultibandCompressorParameterList list;
    const auto& hostParameters = instance().getParameters();

    for (size_t i = 0; i < list.ownParameters.size(); ++i)
    {
        const auto& p = *list.ownParameters[i];
        auto* host = hostParameters[(int) i];
        SCOPED_TRACE (p.identifier);

        // A boolean default of 0.7 counts as 1, and an integer default of 2.6 counts as 2, before
        // it is compared.
        float expected = p.defaultValue;
        if (p.type == ParameterType::integer)
            expected = (float) (int) p.defaultValue;
        else if (p.type == ParameterType::boolean)
            expected = p.defaultValue != 0.0f ? 1.0f : 0.0f;

        if (p.fromNormalised != nullptr && p.toNormalised != nullptr)
        {
            // Mapped parameters publish their default as the nearest thousandth of the range.
            auto normalised = expected;
            // toNormalised writes the result back into its argument. Rounding to thousandths turns
            // 0.34567 into 0.346.
            p.toNormalised (p.minimum, p.maximum, &normalised, 1);
            EXPECT_NEAR (host->getDefaultValue(), std::round (normalised / 0.001f) * 0.001f, 1.0e-6f);
        }
        else
        {
            // The text of the host's default equals the text of the kernel's default.
            EXPECT_EQ (host->getText (host->getDefaultValue(), 1024), engineText (p, expected));
        }
    }
}

TEST_F (PluginFixture, MappedParametersNormaliseToThousandths)
{
    auto* p = plugin->findParameter ("LowBandFrequency");
    ASSERT_NE (p, nullptr);

    for (const auto* text : { "20", "250", "1234.5", "19999" })
    {
        const auto normalised = p->getValueForText (text);
        // Times 1000, each text's normalised value must lie within 0.001 of a whole number, even
        // for a fractional text such as 1234.5.
        EXPECT_NEAR (normalised * 1000.0f, std::round (normalised * 1000.0f), 1.0e-3f) << text;
    }
}

TEST_F (PluginFixture, HostChangesReachTheProcessor)
{
    ASSERT_TRUE (plugin->setParameter ("LowBandAboveThreshold", -20.0f));
    ASSERT_TRUE (plugin->setParameter ("LookAhead", 1.0f));
    ASSERT_TRUE (plugin->setParameter ("LimiterOnOff", 1.0f));
    settle (50);

    EXPECT_NEAR (plain ("LowBandAboveThreshold"), -20.0f, 1.0e-3f);
    EXPECT_EQ (plain ("LookAhead"), 1.0f);
    EXPECT_EQ (plain ("LimiterOnOff"), 1.0f);
    EXPECT_FALSE (plugin->setParameter ("NoSuchParameter", 1.0f));
}
